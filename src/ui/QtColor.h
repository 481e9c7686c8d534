#pragma once

#include "common/ColorRef.h"

#include <QColor>

// Stored colour integers meet Qt's colours here, at the edge of the window code.
inline QColor ToQColor(ColorRef colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline ColorRef FromQColor(const QColor& colour)
{
    return MakeColorRef(colour.red(), colour.green(), colour.blue());
}
