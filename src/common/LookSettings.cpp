#include "common/LookSettings.h"

#include "common/LeadingNumber.h"
#include "common/ProfileFile.h"

LookSettings ReadLookSettings(const ProfileFile& profile)
{
    const QString section = QStringLiteral("FONT");
    LookSettings look;
    look.face =
        profile.getString(section, QStringLiteral("face"), QStringLiteral("ＭＳ Ｐゴシック"));
    look.points =
        LeadingNumber(profile.getString(section, QStringLiteral("size"), QStringLiteral("11")));
    look.fontColor = static_cast<ColorRef>(
        profile.getInt(section, QStringLiteral("fontcolor"), static_cast<int>(DefaultFontColor)));
    look.bodyColor = static_cast<ColorRef>(
        profile.getInt(section, QStringLiteral("color"), static_cast<int>(DefaultBodyColor)));
    return look;
}
