#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

class Diary;

// The recent search phrases of the search dialog, newest first, as arCombo1.sr keeps them.

// The most phrases the history keeps.
constexpr int PhraseHistoryLimit = 26;

// The history after a search for `phrase`: the phrase first, then the first 25 phrases of
// `shown` (the list the dialog showed) that differ from it. An empty phrase changes nothing.
QStringList NextPhraseHistory(const QString& phrase, const QStringList& shown);

// A count (16 bits, or FFFF and 32 bits), then one string record per phrase.
QByteArray EncodePhraseHistory(const QStringList& phrases);
// nullopt when the bytes end early or hold something else than string records.
std::optional<QStringList> DecodePhraseHistory(QByteArrayView bytes);

// The phrases stored in the diary's folder (sealed with the diary while it is encrypted: they
// are words of the diary); empty when the file is missing, short or damaged.
QStringList LoadPhraseHistory(const Diary& diary);
// Writes the history after a search for `phrase`; an empty phrase writes nothing and counts
// as success. On failure the file is left as it was and `error` (if given) says why.
bool SavePhraseHistory(const Diary& diary, const QString& phrase, const QStringList& shown,
                       QString* error = nullptr);
