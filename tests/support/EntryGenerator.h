#pragma once

#include <QRandomGenerator>
#include <QString>

#include <optional>

// Generates stored columns of every shape a Windows-era diary may hold: NULL, empty, text of
// Japanese, blanks, tabs, emoji joined by zero-width joiners, flags, skin tones, characters
// beyond the BMP, quotes and percent signs, with every kind of line break (CR LF, LF, CR,
// U+2028, U+2029) inside and at the end, and now and then a body of 100,000 characters.
// The same seed gives the same columns.
class EntryGenerator
{
public:
    explicit EntryGenerator(quint32 seed) : m_random(seed) {}

    // One column; `body` for the body, which is longer. nullopt stands for NULL.
    std::optional<QString> column(bool body);

private:
    QString lineBreak();
    QString piece();

    QRandomGenerator m_random;
};
