#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// Generated days of every shape a Windows-era diary may hold (every line-break form, final line
// breaks, tabs, NBSP and ideographic spaces, emoji sequences, surrogate pairs, quotes and percent
// signs, NULL and empty columns, bodies of 100,000 characters), written as another program would,
// and read back as the stored bytes, to show that saves leave untouched columns byte for byte.
// A row's five columns in the table's order (Title, Diary, Weather, Free, Feel); nullopt is NULL.
using RoundTripRow = std::array<std::optional<QString>, 5>;

struct RoundTripEntries
{
    // VELQUIST_ROUND_TRIP_COUNT and VELQUIST_ROUND_TRIP_SEED override the count and the random
    // seed; `seed` is what was used, to be printed when a comparison fails.
    explicit RoundTripEntries(int defaultCount);

    static QString columnName(int column);
    QString dateId(int row) const;

    QDate firstDay;
    quint32 seed = 0;
    QList<RoundTripRow> rows;
};

// Every row in one transaction, one day after another from `first`.
bool InsertConsecutiveDays(const QString& databasePath, QDate first,
                           const QList<RoundTripRow>& rows);

// Every column of every row as stored bytes (nullopt for NULL), in DateID order.
using StoredRow = QList<std::optional<QByteArray>>;
QList<StoredRow> StoredRows(const QString& databasePath);

// A template for QTemporaryDir on a memory file system where there is one (/dev/shm): the trip is
// about bytes, not about a power cut, and ten thousand commits each flushed to a disk take the
// better part of a minute.
QString MemoryTempDirTemplate();

// The bytes a text is stored as in a UTF-16 diary.
QByteArray Utf16Bytes(const QString& text);
