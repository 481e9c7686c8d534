#pragma once

#include "common/ColorRef.h"
#include "ui/QtColor.h"

// The two colours of the settings that the main window shows: text in editable fields and
// the window's body.
struct MainColours
{
    ColorRef font = DefaultFontColor;
    ColorRef body = DefaultBodyColor;
};

class ProfileFile;

// Reads FONT fontcolor and FONT color from the settings file.
MainColours ReadMainColours(const ProfileFile& profile);

// Text of the labels without an id of their own: dark teal.
constexpr ColorRef PlainLabelColour = MakeColorRef(0, 50, 50);
