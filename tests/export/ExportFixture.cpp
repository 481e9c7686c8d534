/*
 * Builds the export test fixture in two matching forms: rows written into a fresh SQLite diary
 * database, and the DiaryEntry list that reading that database back should give. Both forms take
 * the three short rows of `rows` and place the long 2024/05/07 day between the second and the
 * third, so both stay in date order. The two must therefore be changed together. LongBody supplies
 * the one long body to both.
 */
#include "export/ExportFixture.h"

#include "support/DiaryFile.h"

#include <sqlite3.h>

namespace ExportFixture {

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct Row
{
    const char16_t* dateId;
    const char16_t* title; // nullptr: NULL
    const char16_t* diary;
    const char16_t* weather;
    const char16_t* free;
    const char16_t* feel;
};

// 2024/05/07's body is added separately: it is too long to write out.
const Row rows[] = {
    {u"2024/05/05", u"こどもの日「旅行」", u"朝は\"晴れ\"、<b>&amp;</b>\r\n\r\n夜, 雨。\r\n",
     u"晴れ, 時々曇り", u"", nullptr},
    {u"2024/05/06", nullptr, nullptr, nullptr, nullptr, nullptr},
    {u"2024/05/08", u"# 見出しではない",
     u"- 箇条書きではない\r\n1. これも\r\n  字下げ\r\n"
     u"a*b*_c_`d`|e|~f~[g](h)\\ & <i>\r\n=====",
     u"雨", u"枠の\"一\"", u"枠二"},
};

} // namespace

QString LongBody()
{
    // The pattern is six characters long, so 16,667 repeats (100,002 characters) are built and the
    // last two are cut off, leaving exactly 100,000.
    const QString pattern = s(u"日記を書く。");
    QString body;
    while (body.size() < 100000)
        body += pattern;
    body.truncate(100000);
    return body;
}

bool WriteDatabase(const QString& path)
{
    // CreateDiaryDatabase makes the file and its table first; only then is the file opened to add
    // rows.
    CreateDiaryDatabase(path);
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.utf16(), &db) != SQLITE_OK) {
        // sqlite3_open16 can hand back a handle even when it fails, so the handle is closed before
        // returning.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TBdiary VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
    const QString longBody = LongBody();
    // The long body's UTF-16 data stays valid for as long as `longBody` lives, and that covers the
    // whole insert loop.
    const Row longDay{u"2024/05/07", u"長い日", reinterpret_cast<const char16_t*>(longBody.utf16()),
                      u"曇り",       u"",       u""};
    bool ok = true;
    for (const Row& row : {rows[0], rows[1], longDay, rows[2]}) {
        const char16_t* values[] = {row.dateId,  row.title, row.diary,
                                    row.weather, row.free,  row.feel};
        for (int i = 0; i < 6; ++i) {
            // A null pointer is bound as SQL NULL, so the 2024/05/06 row is NULL in every column
            // but its date. A length of -1 reads up to the terminating zero, and SQLITE_TRANSIENT
            // has SQLite copy the text.
            if (values[i])
                sqlite3_bind_text16(insert, i + 1, values[i], -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(insert, i + 1);
        }
        // Once a step fails, `ok` stays false, but the remaining rows are still tried.
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        // Resetting lets the single prepared statement be bound and stepped again for the next
        // row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

QList<DiaryEntry> Days()
{
    QList<DiaryEntry> days;
    auto add = [&days](const Row& row) {
        DiaryEntry day;
        day.dateId = s(row.dateId);
        day.title = row.title ? s(row.title) : QString();
        day.diary = row.diary ? s(row.diary) : QString();
        day.weather = row.weather ? s(row.weather) : QString();
        day.free = row.free ? s(row.free) : QString();
        day.feel = row.feel ? s(row.feel) : QString();
        day.loadState = DayLoad::RowFound;
        days.append(day);
    };
    add(rows[0]);
    add(rows[1]);
    // In the database the long day's free and feel columns are empty strings. Here they are left
    // default-constructed, and the two match because NULL and empty read back alike.
    DiaryEntry longDay;
    longDay.dateId = s(u"2024/05/07");
    longDay.title = s(u"長い日");
    longDay.diary = LongBody();
    longDay.weather = s(u"曇り");
    longDay.loadState = DayLoad::RowFound;
    days.append(longDay);
    add(rows[2]);
    return days;
}

} // namespace ExportFixture
