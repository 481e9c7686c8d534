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

namespace {

// Runs the SELECT of the day's five texts and hands the row, if any, to `take`; `ran` tells
// whether the statement got as far as its step.
template <typename Take>
int selectDay(const QString& databasePath, const QString& dateId, bool& ran, Take take)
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
    ran = true;
    const int result = select.step();
    if (result == SQLITE_ROW)
        take(select);
    return result;
}

DayRead dayReadOf(int result)
{
    if (result == SQLITE_ROW)
        return {DayLoad::RowFound, 0};
    if (result == SQLITE_DONE)
        return {DayLoad::NoRow, 0};
    return {DayLoad::Failed, result};
}

} // namespace

DayRead LoadEntry(const QString& databasePath, const QString& dateId, DiaryEntry& entry)
{
    bool ran = false;
    const int result = selectDay(databasePath, dateId, ran, [&](const SqliteStatement& row) {
        TakeDiaryTexts(row, 0, entry);
    });
    if (ran)
        entry.dateId = dateId;
    return dayReadOf(result);
}

DayRead LoadStoredTexts(const QString& databasePath, const QString& dateId, StoredTexts& texts)
{
    bool ran = false;
    return dayReadOf(selectDay(databasePath, dateId, ran, [&](const SqliteStatement& row) {
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            texts[i] = row.columnStoredText(i);
    }));
}

namespace {

int runWriteStep(const QString& databasePath, const QString& sql,
                 const QList<std::optional<QString>>& values, int* changedRows)
{
    const SqliteConnection db(databasePath);
    if (db.openResult() != SQLITE_OK)
        return db.openResult();
    SqliteStatement statement(db, sql);
    if (statement.prepareResult() != SQLITE_OK)
        return statement.prepareResult();
    for (int i = 0; i < values.size(); ++i) {
        const int bound = statement.bindStoredText(i + 1, values[i]);
        if (bound != SQLITE_OK)
            return bound;
    }
    const int result = statement.step();
    if (changedRows)
        *changedRows = sqlite3_changes(db.handle());
    return result;
}

DatabaseOutcome runWrite(const QString& databasePath, const QString& sql,
                         const QList<std::optional<QString>>& values, int* changedRows)
{
    return DatabaseOutcome::ofLastStep(runWriteStep(databasePath, sql, values, changedRows));
}

} // namespace

DatabaseOutcome InsertEntry(const QString& databasePath, const DiaryEntry& entry)
{
    return InsertStoredTexts(databasePath, entry.dateId,
                             {entry.title, entry.diary, entry.weather, entry.free, entry.feel});
}

DatabaseOutcome InsertStoredTexts(const QString& databasePath, const QString& dateId,
                                  const StoredTexts& texts)
{
    QList<std::optional<QString>> values = {dateId};
    values.append(QList<std::optional<QString>>(texts.begin(), texts.end()));
    return runWrite(databasePath,
                    QStringLiteral("INSERT INTO TBdiary(DateID,%1) VALUES(?,?,?,?,?,?)")
                        .arg(DiaryTextColumns().join(QLatin1Char(','))),
                    values, nullptr);
}

DatabaseOutcome UpdateEntry(const QString& databasePath, const DiaryEntry& entry, int* changedRows)
{
    const QStringList columns = DiaryTextColumns();
    const QStringList texts = {entry.title, entry.diary, entry.weather, entry.free, entry.feel};
    QList<ColumnValue> values;
    for (int i = 0; i < columns.size(); ++i)
        values.append({columns[i], texts[i]});
    return UpdateColumns(databasePath, entry.dateId, values, changedRows);
}

DatabaseOutcome UpdateColumns(const QString& databasePath, const QString& dateId,
                              const QList<ColumnValue>& columns, int* changedRows)
{
    // The column names are the program's own; the values and the DateID are bound.
    QStringList assignments;
    QList<std::optional<QString>> values;
    for (const ColumnValue& column : columns) {
        assignments.append(column.first + QStringLiteral("=?"));
        values.append(column.second);
    }
    values.append(dateId);
    return runWrite(databasePath,
                    QStringLiteral("UPDATE TBdiary SET %1 WHERE DateID=?")
                        .arg(assignments.join(QLatin1Char(','))),
                    values, changedRows);
}
