#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Fields of stored texts (dates, settings values): the pieces between separators and the
// numbers they start with.

// Splits at every "/": inner empty pieces stay, a trailing "/" adds no empty last piece and
// the empty text gives no piece.
QStringList SplitAtSlash(const QString& text);

// Splits into exactly `count` parts at `separator`: the last part keeps the rest of the text
// with any further separators, and missing parts are empty.
QStringList SplitInto(const QString& text, QChar separator, int count);

// The C atoi reading: leading blanks, an optional sign, then decimal digits up to the first
// other character; no digits give 0. Values beyond the int range are clamped.
int LeadingNumber(const QString& text);
