/*
 * Gathers the settings' text look into one value.
 */
#include "common/LookSettings.h"

#include "common/Settings.h"
#include "common/TextFields.h"

LookSettings ReadLookSettings(const ProfileFile& profile)
{
    LookSettings look;
    look.face = Settings::fontFace(profile);
    // A size such as "12pt" gives 12; one without leading digits gives 0.
    look.points = LeadingNumber(Settings::fontSize(profile));
    look.fontColor = Settings::fontColor(profile);
    look.bodyColor = Settings::bodyColor(profile);
    return look;
}
