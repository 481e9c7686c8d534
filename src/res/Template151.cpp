/*
 * Lays out the import dialog 取り込み, resource 151. A path typed or chosen with the file or folder
 * button is read with 読み込む in the format picked from the list. The read-only preview shows what
 * will come in, and two radio buttons decide what happens on days that already have text. A status
 * label and a bar follow the import, and 取り込み, 中止 and 閉じる end the row.
 */
#include "res/Template151.h"

namespace {

using K = ControlKind;
namespace S = ControlStyle;

// Start and Stop begin Disabled, so neither can be pressed until the dialog's code enables them by
// id. Join begins the radio group that Skip closes.
const ControlTemplate controls[] = {
    {NoControlId, K::Label,
     u"■取り込む日記（ほかの日記ソフトのファイルかフォルダ、Velquist の書き出し）", 9, 8, 300, 8},
    {ImportId::Path, K::Edit, nullptr, 9, 19, 196, 12, S::GroupStart, u"取り込む日記の場所"},
    {ImportId::ChooseFile, K::PushButton, u"ファイル…", 209, 18, 48, 14},
    {ImportId::ChooseFolder, K::PushButton, u"フォルダ…", 261, 18, 48, 14},
    {NoControlId, K::Label, u"形式", 9, 39, 22, 8},
    {ImportId::Format, K::DropDownList, nullptr, 33, 37, 150, 120, S::None, u"形式"},
    {ImportId::Read, K::DefaultButton, u"読み込む", 261, 36, 48, 14},
    {ImportId::Preview, K::MultiLineEdit, nullptr, 9, 56, 300, 104, S::ReadOnly, u"取り込む内容"},
    {NoControlId, K::GroupBox, u"日記に書いてある日は", 9, 165, 300, 36},
    {ImportId::Join, K::RadioButton, u"本文の下に、区切りの行をはさんで書き足す", 17, 176, 280, 10,
     S::GroupStart},
    {ImportId::Skip, K::RadioButton, u"そのままにする（その日の分は取り込まない）", 17, 188, 280,
     10},
    {ImportId::Status, K::Label, nullptr, 9, 207, 300, 9},
    {ImportId::Bar, K::ProgressBar, nullptr, 9, 218, 300, 10},
    {ImportId::Start, K::PushButton, u"取り込み", 151, 238, 50, 16, S::GroupStart | S::Disabled},
    {ImportId::Stop, K::PushButton, u"中止", 205, 238, 50, 16, S::Disabled},
    {ImportId::Close, K::PushButton, u"閉じる", 259, 238, 50, 16},
};

} // namespace

const DialogTemplate Template151{151, u"取り込み", 318, 262, u"ＭＳ Ｐゴシック", 9, controls};
