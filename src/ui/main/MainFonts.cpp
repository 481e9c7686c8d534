#include "ui/main/MainFonts.h"

#include "common/AppFiles.h"
#include "common/LeadingNumber.h"

#include <QWidget>

#include <cmath>
#include <cstdlib>

QFont SizedFont(const QString& face, int points, QFont::Weight weight, const QWidget* window)
{
    QFont font(face);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferOutline);
    const int pixels = static_cast<int>(std::lround(points * window->logicalDpiY() / 72.0));
    if (pixels != 0)
        font.setPixelSize(std::abs(pixels));
    return font;
}

MainFonts MakeMainFonts(const QWidget* window)
{
    const QString section = QStringLiteral("FONT");
    const QString face =
        AppProfile().getString(section, QStringLiteral("face"), QStringLiteral("ＭＳ Ｐゴシック"));
    const int size = LeadingNumber(
        AppProfile().getString(section, QStringLiteral("size"), QStringLiteral("11")));
    return {
        SizedFont(face, size, QFont::Normal, window),
        SizedFont(face, 10, QFont::Normal, window),
        SizedFont(face, 11, QFont::Normal, window),
        SizedFont(face, 11, QFont::DemiBold, window),
    };
}
