#pragma once

#include "res/DialogTemplate.h"

// The login dialog: one password box.
extern const DialogTemplate Template131;
