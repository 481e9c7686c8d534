/*
 * Measures the contrast of two colours from their relative luminance and uses it to choose text
 * and background colours that stay readable. A preferred colour is kept where it reaches the
 * needed ratio; otherwise black, white, or a blend towards one of them is used.
 * SetIndicatorColours copies the field and text roles of one palette or another into a target
 * palette.
 */
#include "ui/ReadableColours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Below this a colour is taken not to read at all (the guidelines' floor for large text); above
// it the colours the program always had are kept, on any body colour the user picked.
constexpr double ReadableContrast = 3.0;

double linear(double channel)
{
    // Undoes the sRGB transfer curve on a channel in 0..1: dark values scale linearly, so 0.04
    // gives about 0.0031, and the rest follow the 2.4 power curve.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter luminance over the darker, each plus 0.05, so equal colours give 1 and white on
    // black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool IsDarkColour(const QColor& colour)
{
    return ContrastRatio(colour, Qt::white) > ContrastRatio(colour, Qt::black);
}

QColor ReadableOn(const QColor& background, const QColor& preferred)
{
    if (ContrastRatio(preferred, background) >= ReadableContrast)
        return preferred;
    return IsDarkColour(background) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor BackgroundFor(const QColor& text, const QColor& preferred)
{
    const QColor white(Qt::white);
    return ContrastRatio(text, preferred) >= ContrastRatio(text, white) ? preferred : white;
}

QColor ShadeReadableOn(const QColor& preferred, std::initializer_list<QColor> backgrounds,
                       double ratio)
{
    const auto reads = [&](const QColor& colour) {
        return std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
            return ContrastRatio(colour, background) >= ratio;
        });
    };
    // With no backgrounds any shade would pass, so the preferred colour is returned unchanged.
    if (backgrounds.size() == 0 || reads(preferred))
        return preferred;
    const QColor towards = IsDarkColour(*backgrounds.begin()) ? Qt::white : Qt::black;
    const QColor from = preferred.toRgb();
    // The blend is tried in 63 steps of 1/64 from the preferred colour, and the first that reads
    // on every background is returned; if none does, pure black or white is returned, even when
    // that falls short too.
    constexpr int Steps = 64;
    for (int step = 1; step < Steps; ++step) {
        const double t = double(step) / Steps;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        const QColor shade = QColor::fromRgbF(float(mix(from.redF(), towards.redF())),
                                              float(mix(from.greenF(), towards.greenF())),
                                              float(mix(from.blueF(), towards.blueF())));
        if (reads(shade))
            return shade;
    }
    return towards;
}

void SetIndicatorColours(QPalette& palette, const QPalette& theme, const QColor& background)
{
    // The style's palette is used only when the program's background is light and the theme's
    // field colour is dark.
    const bool lightInstead =
        !IsDarkColour(background) && IsDarkColour(theme.color(QPalette::Base));
    const QPalette& colours = lightInstead ? QApplication::style()->standardPalette() : theme;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
            palette.setColor(group, role, colours.color(group, role));
    }
}
