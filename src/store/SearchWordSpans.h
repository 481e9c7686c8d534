#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A stretch of a text, in UTF-16 code units.
struct TextSpan
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Where the words of a word search stand in `text`, matched as the search's LIKE matched them:
// A-Z in either case and every other character as it is, "%" standing for any run of
// characters and "_" for any one. Overlapping and touching stretches are joined into one; the
// stretches come in the order of the text, none empty.
QList<TextSpan> SearchWordSpans(const QString& text, const QStringList& words);
