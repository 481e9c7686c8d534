/*
 * Reads the look settings and keeps only their text and body colours.
 */
#include "ui/main/MainColours.h"

#include "common/LookSettings.h"

MainColours ReadMainColours(const ProfileFile& profile)
{
    const LookSettings look = ReadLookSettings(profile);
    return {look.fontColor, look.bodyColor};
}
