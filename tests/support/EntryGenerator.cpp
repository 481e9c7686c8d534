/*
 * Builds random column texts from one seeded QRandomGenerator, so a seed replays the same draws.
 * column picks NULL, empty or a length, fills the text with pieces until it reaches that length,
 * and adds trailing breaks. Each piece may itself be a line break.
 */
#include "support/EntryGenerator.h"

#include <iterator>

std::optional<QString> EntryGenerator::column(bool body)
{
    // One draw in eight gives NULL and one gives empty; the other six go on to text.
    switch (m_random.bounded(8)) {
    case 0:
        return std::nullopt;
    case 1:
        return QString();
    default:
        break;
    }
    // A body is 100000 long with a 1-in-2000 chance and otherwise below 400; other columns are
    // below 40. The loop can overshoot by part of the last piece.
    const int length =
        body && m_random.bounded(2000) == 0 ? 100000 : m_random.bounded(body ? 400 : 40);
    QString text;
    while (text.size() < length)
        text += piece();
    // Zero to three line breaks close the text, even one of length 0.
    for (int breaks = m_random.bounded(4); breaks > 0; --breaks)
        text += lineBreak();
    return text;
}

QString EntryGenerator::lineBreak()
{
    static const QString breaks[] = {QStringLiteral("\r\n"), QStringLiteral("\n"),
                                     QStringLiteral("\r"), QStringLiteral("\u2028"),
                                     QStringLiteral("\u2029")};
    return breaks[m_random.bounded(5)];
}

QString EntryGenerator::piece()
{
    static const QString pieces[] = {
        QStringLiteral("今日は"), QStringLiteral("晴れ"), QStringLiteral("\u3000"),
        QStringLiteral("\t"), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("Z9"),
        QStringLiteral("\u00a0"),
        // a family joined by zero-width joiners, a flag, a skin tone
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
        QStringLiteral("\U0001F1EF\U0001F1F5"), QStringLiteral("\U0001F44D\U0001F3FD"),
        QStringLiteral("𠮷"), QStringLiteral("'\"%_")};
    // One piece in six is a line break, so breaks also fall inside the text.
    if (m_random.bounded(6) == 0)
        return lineBreak();
    return pieces[m_random.bounded(int(std::size(pieces)))];
}
