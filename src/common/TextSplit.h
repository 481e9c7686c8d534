#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Splits at every "/": inner empty pieces stay, a trailing "/" adds no empty last piece and
// the empty text gives no piece.
QStringList SplitAtSlash(const QString& text);

// Splits into exactly `count` parts at `separator`: the last part keeps the rest of the text
// with any further separators, and missing parts are empty.
QStringList SplitInto(const QString& text, QChar separator, int count);
