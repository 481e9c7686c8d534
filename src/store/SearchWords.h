#pragma once

#include <QString>
#include <QStringList>

// Splits a typed search phrase into words. Only the ordinary space and the full-width space
// (U+3000) separate words; empty pieces are dropped and every other piece is kept unchanged,
// duplicates included, in typed order.
QStringList SplitSearchWords(const QString& phrase);
