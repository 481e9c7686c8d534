#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Text from the Windows version: its settings file (written in the ANSI code page) and file
// names unpacked from its archives come as CP932, Microsoft's Shift-JIS.

// `bytes` as UTF-8, or nullopt when they are not valid UTF-8.
std::optional<QString> DecodeUtf8(QByteArrayView bytes);

// `bytes` as CP932, or nullopt when any of them is not CP932.
std::optional<QString> DecodeCp932(QByteArrayView bytes);

// `text` as CP932, or nullopt when any of its characters has no CP932 form of its own (only
// exact mappings count: a look-alike would change what the Windows version reads back).
std::optional<QByteArray> EncodeCp932(const QString& text);

// A file name's bytes as a person can read them: UTF-8 when they are UTF-8, else CP932 when
// they are CP932, else UTF-8 with a replacement character for each bad byte.
QString ReadableFileName(const QByteArray& name);

// A path's bytes as a person can read them, each of its names read as ReadableFileName does.
QString ReadablePath(const QByteArray& path);
