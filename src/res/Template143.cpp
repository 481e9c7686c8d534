/*
 * Defines the progress dialog 処理中, resource 143: a status label, the progress bar, the 中止 button
 * and a centred caption beneath them.
 */
#include "res/Template143.h"

namespace {

using K = ControlKind;
namespace S = ControlStyle;

const ControlTemplate controls[] = {
    {ProgressId::Bar, K::ProgressBar, nullptr, 25, 15, 222, 14},
    {ProgressId::Abort, K::PushButton, u"中止", 114, 42, 57, 19},
    {ProgressId::Status, K::Label, u"スタティック", 23, 3, 243, 11},
    {NoControlId, K::Label, u"Velquist   Progress Bar", 7, 64, 259, 11, S::AlignCenter},
};

} // namespace

const DialogTemplate Template143{143, u"処理中", 273, 78, u"MS Shell Dlg", 8, controls};
