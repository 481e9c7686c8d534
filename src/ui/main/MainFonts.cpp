/*
 * Builds the main window's fonts from the look settings' face. The body uses the configured size
 * and the other fonts use fixed sizes, each converted from points to pixels at the window's
 * vertical dots per inch.
 */
#include "ui/main/MainFonts.h"

#include "common/LookSettings.h"
#include "ui/JapaneseFonts.h"

#include <QWidget>

#include <cmath>
#include <cstdlib>

QFont SizedFont(const QString& face, int points, QFont::Weight weight, const QWidget* window)
{
    QFont font(InstalledFamily(face));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferOutline);
    // For example, 11 points at 96 dpi give 11 × 96 / 72 = 14.67, which rounds to 15 pixels.
    const int pixels = static_cast<int>(std::lround(points * window->logicalDpiY() / 72.0));
    if (pixels != 0)
        font.setPixelSize(std::abs(pixels));
    return font;
}

MainFonts MakeMainFonts(const QWidget* window, const ProfileFile& profile)
{
    const LookSettings look = ReadLookSettings(profile);
    return {
        SizedFont(look.face, look.points, QFont::Normal, window),
        SizedFont(look.face, 10, QFont::Normal, window),
        SizedFont(look.face, 11, QFont::Normal, window),
        SizedFont(look.face, 11, QFont::DemiBold, window),
    };
}
