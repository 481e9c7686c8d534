#include "store/DiaryTable.h"

#include "store/SqliteHandles.h"

#include <QStringList>

#include <sqlite3.h>

QString DiaryTableSchema()
{
    return QStringLiteral("CREATE TABLE TBdiary(DateID VARCHAR(10) PRIMARY KEY,Title VARCHAR(200),"
                          "Diary TEXT,Weather VARCHAR(100),Free VARCHAR(20),Feel VARCHAR(4))");
}

QString DiaryIndexSchema()
{
    return QStringLiteral("CREATE INDEX indexDateID ON TBdiary(DateID)");
}

QStringList DiaryTextColumns()
{
    return {QStringLiteral("Title"), QStringLiteral("Diary"), QStringLiteral("Weather"),
            QStringLiteral("Free"), QStringLiteral("Feel")};
}

void TakeDiaryTexts(const SqliteStatement& row, int firstColumn, DiaryEntry& entry)
{
    entry.title = row.columnText(firstColumn);
    entry.diary = row.columnText(firstColumn + 1);
    entry.weather = row.columnText(firstColumn + 2);
    entry.free = row.columnText(firstColumn + 3);
    entry.feel = row.columnText(firstColumn + 4);
}

namespace {

int execute(const SqliteConnection& db, const QString& statement)
{
    char* error = nullptr;
    const int result =
        sqlite3_exec(db.handle(), statement.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    return result;
}

} // namespace

int CreateDiaryDatabase(const QString& databasePath)
{
    const SqliteConnection db(databasePath, SqliteConnection::Create);
    if (db.openResult() != SQLITE_OK)
        return db.openResult();
    int result = execute(db, QStringLiteral("BEGIN"));
    for (const QString& statement : {DiaryTableSchema(), DiaryIndexSchema()}) {
        if (result == SQLITE_OK)
            result = execute(db, statement);
    }
    if (result == SQLITE_OK)
        result = execute(db, QStringLiteral("COMMIT"));
    if (result != SQLITE_OK)
        execute(db, QStringLiteral("ROLLBACK"));
    return result;
}

int LoadEntry(const QString& databasePath, const QString& dateId, DiaryEntry& entry)
{
    const SqliteConnection db(databasePath);
    if (db.openResult() != SQLITE_OK)
        return db.openResult();
    // The DateID is made by the program from a date, never typed, so it is written in place.
    SqliteStatement select(db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3='%4'")
                               .arg(DiaryTextColumns().join(QLatin1Char(',')),
                                    QStringLiteral("TBdiary"), QStringLiteral("DateID"), dateId));
    if (select.prepareResult() != SQLITE_OK)
        return select.prepareResult();
    const int result = select.step();
    if (result == SQLITE_ROW)
        TakeDiaryTexts(select, 0, entry);
    entry.dateId = dateId;
    return result;
}

namespace {

int runWrite(const QString& databasePath, const QString& sql, const QStringList& values,
             int* changedRows)
{
    const SqliteConnection db(databasePath);
    if (db.openResult() != SQLITE_OK)
        return db.openResult();
    SqliteStatement statement(db, sql);
    if (statement.prepareResult() != SQLITE_OK)
        return statement.prepareResult();
    for (int i = 0; i < values.size(); ++i) {
        const int bound = statement.bindText(i + 1, values[i]);
        if (bound != SQLITE_OK)
            return bound;
    }
    const int result = statement.step();
    if (changedRows)
        *changedRows = sqlite3_changes(db.handle());
    return result;
}

} // namespace

int InsertEntry(const QString& databasePath, const DiaryEntry& entry)
{
    return runWrite(databasePath,
                    QStringLiteral("INSERT INTO TBdiary(DateID,Title,Diary,Weather,Free,Feel) "
                                   "VALUES(?,?,?,?,?,?)"),
                    {entry.dateId, entry.title, entry.diary, entry.weather, entry.free, entry.feel},
                    nullptr);
}

int UpdateEntry(const QString& databasePath, const DiaryEntry& entry, int* changedRows)
{
    return runWrite(databasePath,
                    QStringLiteral("UPDATE TBdiary SET Title=?,Diary=?,Weather=?,Free=?,Feel=? "
                                   "WHERE DateID=?"),
                    {entry.title, entry.diary, entry.weather, entry.free, entry.feel, entry.dateId},
                    changedRows);
}
