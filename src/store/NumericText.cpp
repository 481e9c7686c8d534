/*
 * Checks the shape of a typed number one character at a time, without converting it.
 */
#include "store/NumericText.h"

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool IsNumericText(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first != QLatin1Char('.') && first != QLatin1Char('-') && !isDigit(first))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('.') && !isDigit(text[i]))
            return false;
    }
    // One full stop at most: 1.2.3 gets through the loop but fails here.
    return text.count(QLatin1Char('.')) <= 1;
}
