#include "res/Menu139.h"

namespace {

const MenuCommandTemplate commands[] = {
    {MenuId::OpenResult, u"開く(&O)"},
};

} // namespace

const MenuTemplate Menu139{139, commands};
