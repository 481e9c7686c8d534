/*
 * Small parsers for stored text fields: splitting at "/" or into a fixed number of parts, and
 * reading a leading decimal number as atoi does, but clamped instead of overflowing.
 */
#include "common/TextFields.h"

#include <limits>

QStringList SplitAtSlash(const QString& text)
{
    QStringList pieces = text.split(QLatin1Char('/'));
    // QString::split always returns at least one piece, so last() exists: "a/b/" gives [a, b] and
    // "" gives [""], which this turns into [].
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QStringList SplitInto(const QString& text, QChar separator, int count)
{
    QStringList parts;
    qsizetype from = 0;
    // Looks for count − 1 separators; once one is missing, from becomes -1 and every later part is
    // empty. "a-b-c" with count 2 gives ["a", "b-c"]; "a" with count 3 gives ["a", "", ""]; count
    // 0 gives no part.
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype at = from < 0 ? -1 : text.indexOf(separator, from);
        if (at < 0) {
            parts.append(from < 0 ? QString() : text.mid(from));
            from = -1;
            continue;
        }
        parts.append(text.mid(from, at - from));
        from = at + 1;
    }
    if (count > 0)
        parts.append(from < 0 ? QString() : text.mid(from));
    return parts;
}

int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    // The same six blanks that C's isspace accepts in the C locale.
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                               text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r') ||
                               text[i] == QLatin1Char('\v') || text[i] == QLatin1Char('\f')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    // The limit is INT_MAX + 1 so that "-2147483648" gives INT_MIN; capping after each digit keeps
    // value far from long long overflow however many digits follow.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<int>(-value);
    // A positive value at the cap becomes INT_MAX, while a negative one gives −limit, which is
    // INT_MIN.
    return static_cast<int>(value >= limit ? limit - 1 : value);
}
