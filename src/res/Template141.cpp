/*
 * Defines the schedule notice 予定告知, resource 141: a list view of entries, a heading label filled
 * in by code, and the default OK button.
 */
#include "res/Template141.h"

namespace {

using enum ControlKind;
using namespace ControlStyle;

const ControlTemplate controls[] = {
    {ScheduleNoticeId::List, ListView, nullptr, 7, 7, 352, 130, GroupStart, u"予定一覧"},
    {ScheduleNoticeId::Heading, Label, nullptr, 7, 147, 200, 10},
    {ScheduleNoticeId::Ok, DefaultButton, u"OK", 309, 144, 50, 14, GroupStart},
};

} // namespace

const DialogTemplate Template141{141, u"予定告知", 366, 165, u"MS Shell Dlg", 8, controls};
