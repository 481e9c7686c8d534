/*
 * Builds generated rows, writes them straight into TBdiary through SQLite's C API, and reads them
 * back as raw bytes. A test can then compare the stored columns before and after the program
 * saves. Both dateId(row) and InsertConsecutiveDays use MakeDateId on first.addDays(i), so their
 * DateIDs agree when firstDay is passed as `first`.
 */
#include "support/RoundTripEntries.h"

#include "common/Dates.h"
#include "support/EntryGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

RoundTripEntries::RoundTripEntries(int defaultCount) : firstDay(2027, 1, 1)
{
    // An unset, zero, negative or non-numeric value reads as 0 or less and falls back to
    // defaultCount.
    const int asked = qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_COUNT");
    const int count = asked > 0 ? asked : defaultCount;
    // A set but unparsable seed variable gives seed 0. Otherwise a random seed is drawn and kept
    // in `seed` for reporting.
    seed = qEnvironmentVariableIsSet("VELQUIST_ROUND_TRIP_SEED")
               ? quint32(qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_SEED"))
               : QRandomGenerator::global()->generate();
    EntryGenerator generator(seed);
    for (int i = 0; i < count; ++i) {
        RoundTripRow row;
        // Column 1 is Diary, the body, which gets the longer texts.
        for (int c = 0; c < 5; ++c)
            row[c] = generator.column(c == 1);
        // A few bodies of 100,000 characters whatever the draw.
        if (i == 7 || i == count / 2 || i == count - 1)
            row[1] = QString(100000 - 2, u'本') + QStringLiteral("\r\n");
        rows.append(row);
    }
}

QString RoundTripEntries::columnName(int column)
{
    static const QStringList names = {QStringLiteral("Title"), QStringLiteral("Diary"),
                                      QStringLiteral("Weather"), QStringLiteral("Free"),
                                      QStringLiteral("Feel")};
    // Out of range 0..4, value returns an empty string.
    return names.value(column);
}

QString RoundTripEntries::dateId(int row) const
{
    return MakeDateId(firstDay.addDays(row));
}

bool InsertConsecutiveDays(const QString& databasePath, QDate first,
                           const QList<RoundTripRow>& rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open16(databasePath.utf16(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // All rows go in one transaction. The first failing step ends the loop and skips COMMIT.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO TBdiary(DateID,Title,Diary,Weather,Free,Feel) "
                                  "VALUES(?,?,?,?,?,?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < rows.size(); ++i) {
        const QString dateId = MakeDateId(first.addDays(i));
        // SQLITE_TRANSIENT makes SQLite copy the text, since dateId ends with each pass of the
        // loop.
        sqlite3_bind_text16(insert, 1, dateId.utf16(), -1, SQLITE_TRANSIENT);
        for (int c = 0; c < 5; ++c) {
            const std::optional<QString>& text = rows[i][c];
            if (text)
                sqlite3_bind_text16(insert, c + 2, text->utf16(),
                                    int(text->size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(insert, c + 2);
        }
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // The reset makes the statement reusable; every parameter is bound again on the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QList<StoredRow> StoredRows(const QString& databasePath)
{
    QList<StoredRow> rows;
    sqlite3* db = nullptr;
    sqlite3_open16(databasePath.utf16(), &db);
    sqlite3_stmt* select = nullptr;
    // CAST to BLOB hands back the stored bytes unconverted.
    sqlite3_prepare_v2(db,
                       "SELECT CAST(Title AS BLOB),CAST(Diary AS BLOB),CAST(Weather AS BLOB),"
                       "CAST(Free AS BLOB),CAST(Feel AS BLOB) FROM TBdiary ORDER BY DateID",
                       -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        StoredRow row;
        for (int c = 0; c < 5; ++c) {
            // NULL is told by the column type, because a NULL blob would read as an empty
            // QByteArray, the same as an empty column.
            if (sqlite3_column_type(select, c) == SQLITE_NULL)
                row.append(std::nullopt);
            else
                row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(select, c)),
                                      sqlite3_column_bytes(select, c)));
        }
        rows.append(row);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

QString MemoryTempDirTemplate()
{
    // /dev/shm is used only when it is a writable folder; otherwise the system temp path.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString root =
        memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    // QTemporaryDir replaces XXXXXX with random characters.
    return root + QStringLiteral("/velquist-round-trip-XXXXXX");
}

QByteArray Utf16Bytes(const QString& text)
{
    // Two bytes per UTF-16 unit in the host's byte order, with no BOM; 本 gives 2 bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()),
                      text.size() * qsizetype(sizeof(char16_t)));
}
