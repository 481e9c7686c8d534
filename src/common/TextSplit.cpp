/*
 * Splits stored text at "/" or into a fixed number of parts at one separator.
 */
#include "common/TextSplit.h"

QStringList SplitAtSlash(const QString& text)
{
    QStringList pieces = text.split(QLatin1Char('/'));
    // split never returns an empty list, so last() always exists.
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QStringList SplitInto(const QString& text, QChar separator, int count)
{
    QStringList parts;
    qsizetype from = 0;
    // Once a separator is missing, from is -1 and each remaining part comes out empty, so count ≥
    // 1 always gives exactly count parts.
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
