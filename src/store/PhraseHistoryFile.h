#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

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

// The stored phrases; empty when the file is missing, short or damaged.
QStringList LoadPhraseHistory(const QString& path);
// Writes the history after a search for `phrase`; an empty phrase writes nothing and counts
// as success. On failure the file is left as it was and `error` (if given) says why.
bool SavePhraseHistory(const QString& path, const QString& phrase, const QStringList& shown,
                       QString* error = nullptr);
