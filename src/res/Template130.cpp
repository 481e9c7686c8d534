/*
 * Lays out the search dialog 検索 as a table of control records, bound to resource 130 by the
 * DialogTemplate at the end. The upper half searches by typed words: a drop-down edit for the
 * space-separated words, four radio buttons for how the words must match and whether the day needs
 * file data, five field check boxes, year and month lists and 語句入力検索. The lower half extracts by
 * date alone, with two radio buttons, year, month and day lists and 語句不要検索. The last row holds the
 * hit limit, the sort order and 閉じる.
 */
#include "res/Template130.h"

namespace {

using K = ControlKind;
namespace S = ControlStyle;
using namespace SearchId;

// Records with NoControlId are captions without an id of their own; the rest carry the SearchId
// values that address them. GroupStart on AllWords, ByDate and Ascending splits the eight radio
// buttons into sets of four, two and two. The hit limit and both sort buttons are left out of
// tabbing by NoTabStop.
const ControlTemplate controls[] = {
    {NoControlId, K::Label, u" ■語句入力での検索■", 18, 9, 71, 8},
    {NoControlId, K::Label, u"スペース区切り", 28, 21, 124, 8},
    {Phrase, K::DropDownEdit, nullptr, 18, 31, 192, 149, S::None,
     u"検索する語句（スペース区切り）"},
    {AllWords, K::RadioButton, u"全ての語句を含む", 18, 52, 91, 8, S::GroupStart},
    {AnyWord, K::RadioButton, u"いずれかの語句を含む", 18, 68, 97, 8},
    {AllWordsWithFiles, K::RadioButton, u"全ての語句を含み、ファイルデータがある日記", 18, 88, 182,
     8},
    {AnyWordWithFiles, K::RadioButton, u"いずれかの語句を含み、ファイルデータがある日記", 18, 104,
     182, 8},
    {NoControlId, K::Label, u"オプション指定", 18, 124, 52, 8},
    {TitleCheck, K::CheckBox, u"タイトル", 18, 138, 35, 10},
    {TitleCheck + 1, K::CheckBox, u"本文", 55, 138, 30, 10},
    {TitleCheck + 2, K::CheckBox, u"天候", 90, 138, 30, 10},
    {TitleCheck + 3, K::CheckBox, u"枠1", 125, 138, 30, 10},
    {TitleCheck + 4, K::CheckBox, u"枠2", 161, 138, 30, 10},
    {WordYear, K::DropDownList, nullptr, 18, 154, 34, 30, S::None, u"検索する年"},
    {NoControlId, K::Label, u"年", 55, 158, 11, 9},
    {WordMonth, K::DropDownList, nullptr, 74, 154, 26, 34, S::None, u"検索する月"},
    {NoControlId, K::Label, u"月", 104, 158, 10, 9},
    {WordSearch, K::PushButton, u"語句入力検索", 159, 156, 54, 16},
    {NoControlId, K::Label, u" ■語句不要での検索■", 18, 198, 71, 8},
    {ByDate, K::RadioButton, u"指定年月日の抽出", 18, 216, 87, 10, S::GroupStart},
    {ByDateWithFiles, K::RadioButton, u"指定年月日の、ファイルデータがある日記", 18, 234, 168, 10},
    {NoControlId, K::Label, u"オプション指定", 18, 254, 53, 8},
    {DateYear, K::DropDownList, nullptr, 22, 268, 34, 30, S::None, u"抽出する年"},
    {NoControlId, K::Label, u"年", 59, 272, 15, 8},
    {DateMonth, K::DropDownList, nullptr, 77, 268, 26, 34, S::None, u"抽出する月"},
    {NoControlId, K::Label, u"月", 105, 272, 10, 8},
    {DateDay, K::DropDownList, nullptr, 121, 268, 26, 40, S::None, u"抽出する日"},
    {NoControlId, K::Label, u"日", 149, 272, 10, 8},
    {DateSearch, K::PushButton, u"語句不要検索", 168, 276, 51, 16},
    {NoControlId, K::Label, u"ヒット数リミット", 9, 316, 48, 8, S::AlignRight},
    {HitLimit, K::Edit, nullptr, 60, 314, 25, 12, S::AlignCenter | S::NoTabStop,
     u"ヒット数リミット"},
    {Ascending, K::RadioButton, u"昇順", 104, 316, 24, 8, S::GroupStart | S::NoTabStop},
    {Descending, K::RadioButton, u"降順", 137, 316, 24, 8, S::NoTabStop},
    {Close, K::PushButton, u"閉じる", 173, 315, 49, 16},
};

} // namespace

// The dialog takes its number, title, font and controls from here, so a new control is added to
// the table above and to SearchId.
const DialogTemplate Template130{130, u"検索", 231, 337, u"ＭＳ Ｐゴシック", 10, controls};
