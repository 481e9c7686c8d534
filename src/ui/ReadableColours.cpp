#include "ui/ReadableColours.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this a colour is taken not to read at all (the guidelines' floor for large text); above
// it the colours the program always had are kept, on any body colour the user picked.
constexpr double ReadableContrast = 3.0;

double linear(double channel)
{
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
