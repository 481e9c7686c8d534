/*
 * Helpers for sealed diary files. UnsealedImageOf parses the file into parts, unwraps the key with
 * the password and unseals, discarding the SealFailure; any failure gives an empty array.
 * WritePlainCopy writes that image out, and FilesHoldingAnyOf scans a folder tree for the phrases
 * in plain form.
 */
#include "support/SealedFiles.h"

#include "store/SealedDiary.h"

#include <QDirIterator>
#include <QFile>

QByteArray UnsealedImageOf(const QString& path, const QString& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    SealFailure failure = SealFailure::None;
    const std::optional<SealedFileParts> parts = SealedFileParts::read(bytes, failure);
    if (!parts)
        return {};
    const std::optional<DiaryKey> key = parts->keyBlock.unwrap(password, failure);
    if (!key)
        return {};
    // An unsealed image that is itself empty cannot be told from a failure.
    return UnsealDiary(bytes, *key, failure).value_or(QByteArray());
}

bool WritePlainCopy(const QString& path, const QString& password, const QString& plainCopy)
{
    const QByteArray image = UnsealedImageOf(path, password);
    QFile file(plainCopy);
    // An empty image returns false before the copy is opened, so no file is created.
    return !image.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(image) == image.size();
}

QStringList FilesHoldingAnyOf(const QString& folder, const QStringList& phrases)
{
    QList<QByteArray> needles;
    for (const QString& phrase : phrases) {
        // Each phrase is sought as UTF-8 and as host-order UTF-16 bytes, the two plain forms it
        // could be stored in.
        needles.append(phrase.toUtf8());
        needles.append(QByteArray(reinterpret_cast<const char*>(phrase.utf16()),
                                  phrase.size() * qsizetype(sizeof(char16_t))));
    }
    QStringList holding;
    // Recursive, and includes hidden and system files; files that cannot be opened are skipped.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray& needle : needles) {
            if (bytes.contains(needle)) {
                holding.append(path);
                // Stops at the first match, so each path is listed once.
                break;
            }
        }
    }
    return holding;
}
