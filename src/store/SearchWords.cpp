#include "store/SearchWords.h"

QStringList SplitSearchWords(const QString& phrase)
{
    QString spaced = phrase;
    spaced.replace(QChar(0x3000), QLatin1Char(' '));
    // Tabs, line breaks and other space characters belong to the word they stand in.
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
