#pragma once

#include "res/DialogTemplate.h"

// The progress of an export from the result list: what is being written, the bar and 中止.
extern const DialogTemplate Template150;

namespace ExportProgressId {
enum : int
{
    Status = 2150,
    Bar = 2151,
    Stop = 2,
};
}
