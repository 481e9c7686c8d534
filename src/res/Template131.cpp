/*
 * Defines the login dialog, resource 131: a centred Password caption, one masked password box, the
 * default OK button and キャンセル.
 */
#include "res/Template131.h"

namespace {

using K = ControlKind;
namespace S = ControlStyle;

const ControlTemplate controls[] = {
    {NoControlId, K::Label, u"Password", 10, 9, 140, 8, S::AlignCenter},
    {LoginId::Password, K::PasswordEdit, nullptr, 25, 22, 110, 12, S::GroupStart, u"パスワード"},
    {LoginId::Ok, K::DefaultButton, u"OK", 25, 44, 50, 14, S::GroupStart},
    {LoginId::Cancel, K::PushButton, u"キャンセル", 85, 44, 50, 14},
};

} // namespace

const DialogTemplate Template131{131, u"Velquist", 160, 68, u"ＭＳ Ｐゴシック", 9, controls};
