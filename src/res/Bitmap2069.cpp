#include "res/Bitmap2069.h"

namespace {

// Palette index of each pixel, top row first, one hexadecimal digit per pixel:
// f white, 7 silver, 8 grey, 2 green, 0 black.
// clang-format off
const char* const rows[Bitmap2069Height] = {
    "787877887777",
    "77777777777f",
    "f777777777ff",
    "f787777777ff",
    "ff88888887ff",
    "fff022222fff",
    "fff822227fff",
    "fff722227fff",
    "ffff8227ffff",
    "ffff7027ffff",
    "fffff87fffff",
};
// clang-format on

// The standard 16-colour palette as 0xRRGGBB.
const QRgb palette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int hexDigit(char digit)
{
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}

} // namespace

QImage Bitmap2069Image()
{
    QImage image(Bitmap2069Width, Bitmap2069Height, QImage::Format_RGB32);
    for (int y = 0; y < Bitmap2069Height; ++y) {
        for (int x = 0; x < Bitmap2069Width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0) | palette[hexDigit(rows[y][x])]);
    }
    return image;
}
