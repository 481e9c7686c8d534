#pragma once

#include <QtGlobal>

// Colours are kept as one integer, red in the lowest byte, then green, then blue: the layout
// the settings file has always stored.
using ColorRef = quint32;

constexpr ColorRef MakeColorRef(int red, int green, int blue)
{
    return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorRef c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr ColorRef DefaultBodyColor = MakeColorRef(200, 220, 200); // 13163720
constexpr ColorRef DefaultFontColor = MakeColorRef(0, 0, 0);
