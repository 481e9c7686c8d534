#pragma once

#include "res/DialogTemplate.h"

// The progress dialog of a backup or restore: bar, status line and the abort button.
extern const DialogTemplate Template143;

namespace ProgressId {
enum : int
{
    Bar = 144,
    Abort = 2028,
    Status = 2066,
};
}
