/*
 * Builds a repeatable diary data folder: a SQLite database with one dated entry a day, three small
 * settings and search files, and a folder per day holding random binary files. One seeded
 * generator runs through the whole build. The database draws come first and the file sizes and
 * bytes follow them, so any change in how many numbers the database draws changes every file
 * written after it. Each step stops at the first failure, and the result is then false.
 */
#include "DiaryFolderMaker.h"

#include "common/Dates.h"
#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Each of the three steps must succeed; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// One entry a day, with a body long enough for the whole file to reach its size.
bool FillDatabase(const QString& path, QRandomGenerator& random)
{
    // The table is created through the program's own connection class, which is gone by the next
    // line; the rows then go in through a separate raw handle.
    CreateDiaryTable(SqliteConnection(path, SqliteConnection::Create));
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.utf16(), &db) != SQLITE_OK) {
        // sqlite3_open16 can hand back a handle even when it fails, so it is closed here too.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    // All rows go in one transaction; committing each row on its own would make the build far
    // slower.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "INSERT INTO TBdiary VALUES(?,?,?,?,?,?)", -1, &insert,
                                 nullptr) == SQLITE_OK;
    const QString sentence = QStringLiteral("今日は朝から晴れて、川沿いを歩いた。");
    const QDate first(2015, 1, 1);
    for (int day = 0; ok && day < kDiaryDays; ++day) {
        // Some days are written at length, some in a few lines; in UTF-16, with SQLite's page
        // slack, these lengths come to the database's size.
        const int bodyLength = static_cast<int>(random.bounded(1300, 4800));
        QString body;
        while (body.size() < bodyLength)
            body += sentence.mid(static_cast<int>(random.bounded(4))) + QStringLiteral("\r\n");
        // The loop overshoots by up to one line, so the body is cut to exactly the drawn length.
        body.truncate(bodyLength);
        const QString texts[6] = {MakeDateId(first.addDays(day)),
                                  QStringLiteral("%1日目").arg(day + 1),
                                  body,
                                  QStringLiteral("晴れ"),
                                  QStringLiteral("散歩"),
                                  QStringLiteral("良")};
        for (int column = 0; column < 6; ++column)
            sqlite3_bind_text16(insert, column + 1, texts[column].utf16(),
                                static_cast<int>(texts[column].size() * 2), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    // A failed row rolls the whole transaction back. The result is true only when the rows and the
    // commit both succeeded.
    ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

} // namespace

bool MakeDiaryFolder(const QString& folder)
{
    // A fixed seed gives the same folder on every run.
    QRandomGenerator random(20150101);
    if (!QDir().mkpath(folder) || !FillDatabase(folder + QStringLiteral("/Velquist.db3"), random))
        return false;
    bool ok = WriteBytes(folder + QStringLiteral("/Velquist.ini"),
                         QByteArrayLiteral("[SETUP]\r\nyear=2015\r\n")) &&
              WriteBytes(folder + QStringLiteral("/searchCheck.sr"), QByteArray(64, '\1')) &&
              WriteBytes(folder + QStringLiteral("/arCombo1.sr"), QByteArray(512, '\2'));
    const QDate first(2015, 1, 1);
    // Two files a day, and a third on the first days until the count is reached.
    const int thirdFileDays = kDiaryFiles - 2 * kDiaryDays;
    for (int day = 0; ok && day < kDiaryDays; ++day) {
        const QString dayFolder =
            folder + QLatin1Char('/') + first.addDays(day).toString(QStringLiteral("yyyy_MM_dd"));
        ok = QDir().mkpath(dayFolder);
        const int files = day < thirdFileDays ? 3 : 2;
        for (int file = 0; ok && file < files; ++file) {
            // bounded's upper end is exclusive, so each file is 2,048 to 20,480 bytes.
            QByteArray bytes(static_cast<qsizetype>(random.bounded(2048, 20481)), '\0');
            // Only whole 4-byte words are filled; the 0 to 3 bytes left at the end stay zero.
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            ok = WriteBytes(dayFolder + QStringLiteral("/photo%1.jpg").arg(file + 1), bytes);
        }
    }
    return ok;
}
