/*
 * Defines the export progress dialog 書き出し, resource 150: a status label, the bar and 中止, which
 * uses id 2.
 */
#include "res/Template150.h"

namespace {

using K = ControlKind;
namespace S = ControlStyle;

const ControlTemplate controls[] = {
    {ExportProgressId::Status, K::Label, nullptr, 10, 8, 200, 9},
    {ExportProgressId::Bar, K::ProgressBar, nullptr, 10, 20, 200, 12},
    {ExportProgressId::Stop, K::PushButton, u"中止", 85, 40, 50, 14, S::GroupStart},
};

} // namespace

const DialogTemplate Template150{150, u"書き出し", 220, 62, u"ＭＳ Ｐゴシック", 9, controls};
