/*
 * Reads an Almanah diary database read-only and returns its days, contents and tags in an
 * AlmanahRead. readAll opens the file and looks for the entries table. It then reads every day in
 * date order and indexes each one by a numeric day key. If an entry_tag table exists, each tag is
 * attached through that index to the entry of its day. ReadAlmanahDiary then turns a read-only
 * failure into Unfinished. Each step stores SQLite's code in the result, and the first code that
 * is not the expected one ends the read with End still Failed.
 */
#include "store/AlmanahDiary.h"

#include <QHash>

#include <sqlite3.h>

#include <memory>

namespace {

// Lets unique_ptr close a connection or finalize a statement, so every early return in readAll
// releases both.
struct Close
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, Close>;
using Statement = std::unique_ptr<sqlite3_stmt, Close>;

// The statement is reset even on failure, when SQLite hands back a null pointer, so an earlier
// statement held by the same owner is always finalized.
int prepare(sqlite3* db, const char* sql, Statement& statement)
{
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    statement.reset(prepared);
    return result;
}

// Answers whether the table exists and puts the outcome in `code`: SQLITE_OK both when found and
// when absent, SQLite's error otherwise, so a caller checks `code` before trusting false.
bool hasTable(sqlite3* db, const char* name, int& code)
{
    Statement find;
    code = prepare(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", find);
    if (code != SQLITE_OK)
        return false;
    sqlite3_bind_text(find.get(), 1, name, -1, SQLITE_STATIC);
    code = sqlite3_step(find.get());
    const bool found = code == SQLITE_ROW;
    if (found || code == SQLITE_DONE)
        code = SQLITE_OK;
    return found;
}

// A NULL column gives a null pointer and zero bytes, which become an empty array. The blob is
// fetched before its size, as SQLite needs.
QByteArray columnBytes(sqlite3_stmt* statement, int column)
{
    // A TEXT column comes as its UTF-8 bytes, a BLOB as its bytes.
    const void* data = sqlite3_column_blob(statement, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, column));
}

// Packs a date into one sortable number, for example year 2021, month 3, day 9 gives 20210309.
qint64 dayKey(int year, int month, int day)
{
    return (qint64(year) * 100 + month) * 100 + day;
}

AlmanahRead readAll(const QByteArray& path)
{
    AlmanahRead read;
    sqlite3* opened = nullptr;
    // The handle that the open returns is owned by `db` before the code is checked, so it is
    // closed on failure too.
    read.code = sqlite3_open_v2(path.constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const Database db(opened);
    if (read.code != SQLITE_OK)
        return read;
    // A file from elsewhere: its schema may hold views and triggers that call functions.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    const bool entries = hasTable(db.get(), "entries", read.code);
    if (read.code != SQLITE_OK)
        return read;
    if (!entries) {
        read.end = AlmanahRead::End::NotAlmanah;
        return read;
    }
    Statement select;
    read.code =
        prepare(db.get(), "SELECT year, month, day, content FROM entries ORDER BY year, month, day",
                select);
    if (read.code == SQLITE_ERROR) {
        read.end = AlmanahRead::End::NotAlmanah; // a table of that name, without these columns
        return read;
    }
    if (read.code != SQLITE_OK)
        return read;
    // Maps a day key to the entry's index in read.entries. If two rows share a day, the later
    // index replaces the earlier, and tags go to the later entry.
    QHash<qint64, qsizetype> byDay;
    while ((read.code = sqlite3_step(select.get())) == SQLITE_ROW) {
        AlmanahEntry entry;
        entry.year = sqlite3_column_int(select.get(), 0);
        entry.month = sqlite3_column_int(select.get(), 1);
        entry.day = sqlite3_column_int(select.get(), 2);
        entry.content = columnBytes(select.get(), 3);
        byDay.insert(dayKey(entry.year, entry.month, entry.day), read.entries.size());
        read.entries.append(entry);
    }
    if (read.code != SQLITE_DONE)
        return read;

    // Tags came with Almanah 0.9; older diaries have no table for them.
    const bool tags = hasTable(db.get(), "entry_tag", read.code);
    if (read.code != SQLITE_OK)
        return read;
    if (tags) {
        Statement selectTags;
        read.code = prepare(db.get(), "SELECT year, month, day, tag FROM entry_tag ORDER BY rowid",
                            selectTags);
        if (read.code != SQLITE_OK)
            return read;
        while ((read.code = sqlite3_step(selectTags.get())) == SQLITE_ROW) {
            const auto day = byDay.constFind(dayKey(sqlite3_column_int(selectTags.get(), 0),
                                                    sqlite3_column_int(selectTags.get(), 1),
                                                    sqlite3_column_int(selectTags.get(), 2)));
            // A tag whose day has no entry is dropped.
            if (day != byDay.constEnd())
                read.entries[*day].tags.append(QString::fromUtf8(columnBytes(selectTags.get(), 3)));
        }
        if (read.code != SQLITE_DONE)
            return read;
    }
    // Only a read that got through every step ends as Read, with the code reset from SQLITE_DONE
    // to SQLITE_OK.
    read.end = AlmanahRead::End::Read;
    read.code = SQLITE_OK;
    return read;
}

} // namespace

AlmanahRead ReadAlmanahDiary(const QByteArray& path)
{
    // The mask keeps SQLite's primary code, so extended read-only codes such as
    // SQLITE_READONLY_ROLLBACK also match.
    AlmanahRead read = readAll(path);
    // Read-only, a connection that meets a hot journal cannot roll it back, and says so.
    if (read.end == AlmanahRead::End::Failed && (read.code & 0xFF) == SQLITE_READONLY)
        read.end = AlmanahRead::End::Unfinished;
    return read;
}
