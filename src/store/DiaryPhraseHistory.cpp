/*
 * Reads and writes the search phrase history as the diary's combo side file, in
 * PhraseHistoryFile's encoding; a missing or undecodable file loads as an empty list.
 */
#include "store/DiaryPhraseHistory.h"

#include "store/Diary.h"
#include "store/PhraseHistoryFile.h"

QStringList LoadPhraseHistory(const Diary& diary)
{
    const std::optional<QByteArray> bytes = diary.readSideFile(diary.folder().comboFile());
    if (!bytes)
        return QStringList();
    return DecodePhraseHistory(*bytes).value_or(QStringList());
}

bool SavePhraseHistory(const Diary& diary, const QString& phrase, const QStringList& shown,
                       QString* error)
{
    if (phrase.isEmpty())
        return true;
    // The new list is built from the list the dialog showed, not from what the file holds now.
    return diary.writeSideFile(diary.folder().comboFile(),
                               EncodePhraseHistory(NextPhraseHistory(phrase, shown)), error);
}
