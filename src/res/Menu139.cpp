/*
 * The result list's context-menu commands as static data, in display order.
 */
#include "res/Menu139.h"

namespace {

const MenuCommandTemplate commands[] = {
    {MenuId::OpenResult, u"開く(&O)"},
    {MenuId::ExportResults, u"書き出し…"},
};

} // namespace

const MenuTemplate Menu139{139, commands};
