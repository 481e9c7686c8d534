/*
 * Builds, encodes and decodes the search phrase history, using the archive writer and reader for
 * the count and the string records.
 */
#include "store/PhraseHistoryFile.h"

#include "store/ArchiveReader.h"
#include "store/ArchiveWriter.h"

QStringList NextPhraseHistory(const QString& phrase, const QStringList& shown)
{
    if (phrase.isEmpty())
        return shown;
    QStringList phrases{phrase};
    // Only the first 25 entries of `shown` are examined, so when `phrase` is among them the result
    // holds 25 phrases, not 26.
    for (qsizetype i = 0; i < shown.size() && i < PhraseHistoryLimit - 1; ++i) {
        if (shown[i] != phrase)
            phrases.append(shown[i]);
    }
    return phrases;
}

QByteArray EncodePhraseHistory(const QStringList& phrases)
{
    ArchiveWriter out;
    out.writeCount(static_cast<quint32>(phrases.size()));
    for (const QString& phrase : phrases)
        out.writeString(phrase);
    return out.bytes();
}

std::optional<QStringList> DecodePhraseHistory(QByteArrayView bytes)
{
    ArchiveReader in(bytes);
    quint32 count = 0;
    if (!in.readCount(count))
        return std::nullopt;
    // No space is set aside for the count: each phrase must first be there to be read.
    QStringList phrases;
    // Any string that fails to read makes the whole history nullopt, never a partial list.
    for (quint32 i = 0; i < count; ++i) {
        QString phrase;
        if (!in.readString(phrase))
            return std::nullopt;
        phrases.append(phrase);
    }
    return phrases;
}
