/*
 * The main window's layout as a static table. Each control has its id, kind, text, rectangle in
 * dialog units, style flags and screen-reader name. The table's order is the tab order, so moving
 * a row changes keyboard navigation.
 */
#include "res/Template102.h"

namespace {

using enum ControlKind;
using namespace ControlStyle;

// GroupStart on Weather opens the first tab group; on EditRadio it starts the edit/read-only radio
// pair as its own exclusive group. Labels without ids of their own carry NoControlId. Save and the
// results toggle start disabled, and the result list starts hidden.
const ControlTemplate controls[] = {
    {MainId::Weather, Edit, nullptr, 168, 4, 142, 12, GroupStart, u"天候"},
    {MainId::Free, Edit, nullptr, 334, 4, 85, 12, None, u"枠1"},
    {MainId::Body, MultiLineEdit, nullptr, 123, 18, 295, 168, None, u"本文"},
    {MainId::Feel, Edit, nullptr, 24, 189, 62, 12, None, u"枠2"},
    {MainId::Title, Edit, nullptr, 122, 189, 297, 12, None, u"タイトル"},
    {MainId::EditRadio, RadioButton, u"編集", 210, 208, 24, 10, GroupStart},
    {MainId::ReadOnlyRadio, RadioButton, u"不可", 242, 208, 24, 10},
    {MainId::Save, PushButton, u"保存", 276, 207, 48, 13, Disabled},
    {MainId::Minimise, PushButton, u"縮小", 330, 207, 22, 13},
    {MainId::Close, PushButton, u"閉じる", 358, 207, 58, 13},
    {MainId::ScheduleList, PushButton, u"予定リスト", 64, 166, 54, 13},
    {MainId::ToggleResults, PushButton, u"↑↓", 92, 207, 32, 13, Disabled, u"結果リストの表示切替"},
    {MainId::Search, PushButton, u"検索", 5, 166, 54, 13},
    {MainId::Calendar, MonthCalendar, nullptr, 5, 18, 113, 98, None, u"カレンダー"},
    {MainId::ResultList, ListView, nullptr, 5, 225, 414, 109, Hidden, u"結果リスト"},
    {MainId::Launcher, DropDownList, nullptr, 5, 125, 83, 31, None, u"起動するファイル"},
    {MainId::Launch, PushButton, u"起動", 90, 125, 28, 13},
    {MainId::SaveFiles, PushButton, u"ファイル保存", 64, 145, 54, 13},
    {MainId::OpenFiles, PushButton, u"ファイルを開く", 5, 145, 54, 13},
    {MainId::Settings, PushButton, u"設定", 27, 207, 27, 12},
    {MainId::BackUp, PushButton, u"BackUp", 58, 207, 30, 12},
    {MainId::Help, PushButton, u"help", 5, 207, 19, 12},
    {NoControlId, Label, u"天候", 144, 5, 19, 12, AlignRight | VCenter},
    {NoControlId, Label, u"タイトル", 93, 191, 25, 8, AlignRight},
    {MainId::FreeLabel, Label, u"枠1", 318, 6, 12, 8, AlignRight},
    {NoControlId, Label, u"枠2", 5, 191, 16, 8, AlignRight},
    {MainId::YearsPastButton, OwnerDrawButton, nullptr, 128, 207, 16, 13, None, u"年過去を表示"},
    {MainId::YearsPastLabel, Label, u"年過去", 170, 209, 25, 8},
    {MainId::YearsPastBox, DropDownList, nullptr, 146, 207, 22, 39, None, u"年過去の年数"},
    // The body's character count, in the free strip just left of the body's lower end.
    {MainId::CharacterCount, Label, nullptr, 5, 180, 113, 8, AlignRight},
};

} // namespace

// The client area is 425 by 336 dialog units. The hidden result list, from y 225 with height 109,
// ends at 334, just inside it.
const DialogTemplate MainWindowTemplate{102, u"Velquist", 425, 336, u"ＭＳ Ｐゴシック",
                                        11,  controls};
