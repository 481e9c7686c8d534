#pragma once

#include <QString>
#include <QStringList>

class Diary;

// The search dialog's recent phrases (arCombo1.sr, PhraseHistoryFile.h) where the diary keeps
// them.

// The phrases stored in the diary's folder (sealed with the diary while it is encrypted: they
// are words of the diary); empty when the file is missing, short or damaged.
QStringList LoadPhraseHistory(const Diary& diary);
// Writes the history after a search for `phrase`; an empty phrase writes nothing and counts
// as success. On failure the file is left as it was and `error` (if given) says why.
bool SavePhraseHistory(const Diary& diary, const QString& phrase, const QStringList& shown,
                       QString* error = nullptr);
