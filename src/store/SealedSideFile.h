#pragma once

#include "store/SealedDiary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The small files of an encrypted diary that hold its words besides the database (the copy of
// unsaved text, the search phrases), sealed under a key derived from the diary's data key:
// magic, version, nonce, then the file's bytes encrypted and authenticated together with the
// file's name, so that one such file cannot pass for another. doc/sealed-diary-format.md
// describes every byte.

// True when `bytes` begin as a sealed side file.
bool IsSealedSideFile(QByteArrayView bytes);

// `plain`, sealed as the file named `name` (its name without folder, "arCombo1.sr").
QByteArray SealSideFile(QByteArrayView plain, const DiaryKey& key, const QString& name);

// The plain bytes of the sealed file named `name`; nullopt when it does not open under `key`
// (another key, a changed byte, another file's name, a newer version).
std::optional<QByteArray> OpenSideFile(QByteArrayView sealed, const DiaryKey& key,
                                       const QString& name);
