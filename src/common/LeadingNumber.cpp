/*
 * Reads the decimal number at the start of a text: leading whitespace, an optional sign, then
 * digits. Anything after is ignored.
 */
#include "common/LeadingNumber.h"

#include <limits>

int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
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
    // Capping at INT_MAX + 1 keeps the accumulator from overflowing and lets "-2147483648" come
    // out exact.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<int>(-value);
    // A positive value at the cap returns INT_MAX, so "99999999999" gives 2147483647; no digits
    // give 0.
    return static_cast<int>(value >= limit ? limit - 1 : value);
}
