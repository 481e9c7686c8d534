#pragma once

#include "res/DialogTemplate.h"

// The settings dialog "設定".
extern const DialogTemplate Template135;
