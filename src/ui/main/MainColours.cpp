#include "ui/main/MainColours.h"

#include "common/AppFiles.h"

MainColours ReadMainColours()
{
    const QString section = QStringLiteral("FONT");
    MainColours colours;
    colours.font = static_cast<ColorRef>(AppProfile().getInt(section, QStringLiteral("fontcolor"),
                                                             static_cast<int>(DefaultFontColor)));
    colours.body = static_cast<ColorRef>(
        AppProfile().getInt(section, QStringLiteral("color"), static_cast<int>(DefaultBodyColor)));
    return colours;
}
