#pragma once

#include <QString>

// The C atoi reading: leading blanks, an optional sign, then decimal digits up to the first
// other character; no digits give 0. Values beyond the int range are clamped.
int LeadingNumber(const QString& text);
