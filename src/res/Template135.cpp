/*
 * Lays out the settings dialog 設定, resource 135, as one table of control records. It gathers the
 * diary's start year, the login password typed twice with the encryption switch, five launcher
 * paths each with a "..." picker, the schedule notice options, font, size and colours, the backup
 * reminder days, restore and import, and the save and close buttons. Captions without an id come
 * after the controls with ids. The data folder, safety copies and version labels carry no text
 * here, so whatever they show is set by the code that runs the dialog, through their SettingsId.
 */
#include "res/Template135.h"

namespace {

using K = ControlKind;
namespace S = ControlStyle;

// Each control with a SettingsId is addressed by that id; the trailing text on edits and lists
// describes what the box holds. The pickers Pick1 to Pick5 are listed before the edits they serve,
// and their ids do not run in step with Launcher1 to Launcher5, so each picker must be matched to
// its edit by name, not by adding one to an id. ScheduleWhenDue begins the radio group that
// ScheduleAlways closes. Version is the only label marked TwoLines.
const ControlTemplate controls[] = {
    {SettingsId::StartYear, K::Edit, nullptr, 18, 24, 38, 12, S::None,
     u"日記の開始年度（西暦4桁）"},
    {SettingsId::Password, K::PasswordEdit, nullptr, 18, 77, 88, 12, S::None,
     u"ログインパスワード"},
    {SettingsId::PasswordRepeat, K::PasswordEdit, nullptr, 18, 89, 88, 12, S::None,
     u"ログインパスワード（確認）"},
    // In the free row beside the second password box, so nothing else moves.
    {SettingsId::Encrypt, K::CheckBox, u"日記を暗号化する", 116, 90, 128, 10},
    {SettingsId::Pick1, K::PushButton, u"...", 275, 130, 16, 12, S::None, u"起動ファイル1を選ぶ"},
    {SettingsId::Pick2, K::PushButton, u"...", 275, 144, 16, 12, S::None, u"起動ファイル2を選ぶ"},
    {SettingsId::Pick3, K::PushButton, u"...", 275, 158, 16, 12, S::None, u"起動ファイル3を選ぶ"},
    {SettingsId::Pick4, K::PushButton, u"...", 275, 172, 16, 12, S::None, u"起動ファイル4を選ぶ"},
    {SettingsId::Pick5, K::PushButton, u"...", 275, 186, 16, 12, S::None, u"起動ファイル5を選ぶ"},
    {SettingsId::Launcher1, K::Edit, nullptr, 18, 130, 255, 12, S::None, u"起動ファイル1"},
    {SettingsId::Launcher2, K::Edit, nullptr, 18, 144, 255, 12, S::None, u"起動ファイル2"},
    {SettingsId::Launcher3, K::Edit, nullptr, 18, 158, 255, 12, S::None, u"起動ファイル3"},
    {SettingsId::Launcher4, K::Edit, nullptr, 18, 172, 255, 12, S::None, u"起動ファイル4"},
    {SettingsId::Launcher5, K::Edit, nullptr, 18, 186, 255, 12, S::None, u"起動ファイル5"},
    {SettingsId::ScheduleAtStart, K::CheckBox, u"起動時に表示する", 110, 234, 68, 10},
    {SettingsId::ScheduleDays, K::DropDownEdit, nullptr, 18, 231, 24, 30, S::None,
     u"何日後までの予定を表示するか"},
    {SettingsId::ScheduleWhenDue, K::RadioButton, u"予定が在る時のみ", 186, 234, 63, 10,
     S::GroupStart},
    {SettingsId::ScheduleAlways, K::RadioButton, u"常に表示", 252, 234, 39, 10},
    {SettingsId::FontFace, K::DropDownList, nullptr, 18, 277, 60, 62, S::None, u"文字フォント"},
    {SettingsId::FontSize, K::DropDownList, nullptr, 82, 277, 23, 62, S::None, u"文字サイズ"},
    {SettingsId::TextColour, K::PushButton, u"文字色", 109, 275, 27, 16},
    {SettingsId::BodyColour, K::PushButton, u"ボディー色", 180, 277, 43, 16},
    {SettingsId::ResetColours, K::PushButton, u"リセット", 230, 279, 27, 14},
    {SettingsId::ReminderDays, K::Edit, nullptr, 82, 298, 23, 12, S::None,
     u"バックアップを催促するまでの日数（0：知らせない）"},
    {SettingsId::Restore, K::PushButton, u"復元実行", 18, 329, 50, 16},
    // Beside the restore, in a free place: reading another diary in.
    {SettingsId::Import, K::PushButton, u"取り込み…", 241, 329, 50, 16},
    {SettingsId::Save, K::PushButton, u"保存", 194, 394, 40, 16},
    {SettingsId::Close, K::PushButton, u"閉じる", 250, 394, 40, 16},
    {NoControlId, K::Label, u"■日記利用のログインパスワード", 9, 65, 103, 8},
    {NoControlId, K::Label, u"■日記の開始年度 (西暦４桁)  ※検索時の年度指定に利用", 9, 11, 293, 8},
    {NoControlId, K::Label, u"※忘れるとソフトを起動出来ません", 116, 79, 128, 8},
    {NoControlId, K::Label, u"■起動ボタンで開く\u3000   ※フォルダも指定可能", 9, 116, 246, 8},
    {SettingsId::Version, K::Label, nullptr, 25, 392, 138, 18, S::TwoLines},
    {NoControlId, K::Label, u"--- 以下設定は、必要なければそのままでOK ------", 9, 45, 266, 8},
    {NoControlId, K::Label, u"■文字フォント/文字色", 9, 265, 110, 8},
    {NoControlId, K::Label, u"■ボディー色", 170, 265, 71, 10},
    {NoControlId, K::Label, u"■予定告示ダイアログの表示", 9, 218, 94, 8},
    {NoControlId, K::Label, u"■インポート(復元)\u3000 ※設定データなど全て復元します", 9, 317, 293,
     8},
    {NoControlId, K::Label, u"日後までの予定", 43, 234, 51, 8},
    {NoControlId, K::GroupBox, u"起動時設定", 99, 223, 198, 27},
    {SettingsId::DataFolder, K::Label, nullptr, 18, 369, 281, 8},
    {SettingsId::RestoreSettingsToo, K::CheckBox, u"設定データも復元", 73, 333, 122, 10},
    {NoControlId, K::Label, u"データ場所", 18, 359, 127, 8},
    // Added in the free rows, so nothing above moves: the backup reminder and where the daily
    // safety copies are, which 復元実行 takes like a backup.
    {NoControlId, K::Label, u"■バックアップの催促", 9, 300, 70, 8},
    {NoControlId, K::Label, u"日を過ぎたら起動時に知らせる（0：知らせない）", 109, 300, 190, 8},
    {SettingsId::SafetyCopies, K::Label, nullptr, 18, 348, 281, 8},
};

} // namespace

// The settings dialog uses the font ＭＳ Ｐゴシック with 9, one step smaller than the search dialog.
const DialogTemplate Template135{135, u"設定", 303, 414, u"ＭＳ Ｐゴシック", 9, controls};
