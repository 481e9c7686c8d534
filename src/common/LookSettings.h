#pragma once

#include "common/ColorRef.h"

#include <QString>

class ProfileFile;

// How the settings want the diary's text to look: the FONT section's face, size, font colour
// and body colour, with the defaults of a fresh settings file.
struct LookSettings
{
    QString face;
    int points = 0; // the leading number of FONT size
    ColorRef fontColor = DefaultFontColor;
    ColorRef bodyColor = DefaultBodyColor;
};

LookSettings ReadLookSettings(const ProfileFile& profile);
