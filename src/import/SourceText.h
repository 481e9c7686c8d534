#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Text files of a source as text. Diary programs write UTF-8; files from Windows are often
// CP932 (Shift_JIS as Windows has it) or UTF-16 with a byte-order mark.

struct SourceText
{
    QString text;
    bool readAsCp932 = false;
};

// Whether a format may hold CP932 text: a plain text file may, a format defined as UTF-8
// (YAML, JSON, a diary program's own file) may not.
enum class Cp932Text
{
    Refused,
    Accepted,
};

// `bytes` (read from `path`) as text: UTF-8 (without its byte-order mark), UTF-16 after its
// byte-order mark, or CP932 where accepted. nullopt with `failure` at the first byte that is
// not UTF-8, saying what the text seems to be.
std::optional<SourceText> DecodeSourceText(const QByteArray& path, const QByteArray& bytes,
                                           Cp932Text cp932, ImportPlace* failure);

// The text file at `path`, read (ReadSourceFile) and decoded; nullopt after adding why it could
// not be to `unreadable`. A text read as CP932 adds that note to `notes`.
std::optional<QString> ReadSourceText(const QByteArray& path, Cp932Text cp932,
                                      QList<ImportPlace>& unreadable, QList<ImportPlace>& notes);

// The offset of the first byte of `bytes` that is not part of valid UTF-8, or -1.
qsizetype FirstNonUtf8Byte(QByteArrayView bytes);

// The note for a text read as CP932.
QString ReadAsCp932Reason();
