#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// The contrast ratio between two colours as WCAG 2 defines it: 1 for equal colours, 21 for
// black on white. Text for reading needs at least 4.5.
inline double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

inline double ContrastRatio(const QColor& text, const QColor& background)
{
    const double a = RelativeLuminance(text);
    const double b = RelativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// At least what WCAG AA asks of body text.
constexpr double ReadableContrast = 4.5;
// What it asks of large text, and what text dimmed on purpose must keep to be made out at all.
constexpr double DimmedTextContrast = 3.0;
