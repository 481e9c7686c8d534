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
