#pragma once

#include "res/DialogTemplate.h"

// The login dialog: one password box.
extern const DialogTemplate Template131;

// Control ids of the login dialog.
namespace LoginId {
enum : int
{
    Ok = 1,
    Cancel = 2,
    Password = 2012,
};
}
