/*
 * Builds and runs the SQL for the diary table: its schema, reading a day's five text columns,
 * inserting a row and rewriting chosen columns. Texts are addressed by the names DiaryTextColumns
 * gives, and runWriteStep prepares, binds in order and steps every write. Each call returns
 * SQLite's code, or a DatabaseOutcome built from it.
 */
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

// The five columns must stand next to each other in Title, Diary, Weather, Free, Feel order.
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
    // The error text sqlite3_exec may allocate is freed unread; only the code is returned.
    char* error = nullptr;
    const int result =
        sqlite3_exec(db.handle(), statement.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    return result;
}

} // namespace

int CreateDiaryTable(const SqliteConnection& db)
{
    // Each statement runs only while every earlier one returned SQLITE_OK, so the first failing
    // code is the one returned.
    int result = execute(db, QStringLiteral("BEGIN"));
    for (const QString& statement : {DiaryTableSchema(), DiaryIndexSchema()}) {
        if (result == SQLITE_OK)
            result = execute(db, statement);
    }
    if (result == SQLITE_OK)
        result = execute(db, QStringLiteral("COMMIT"));
    // Any failure, a failed COMMIT included, rolls back the table and index together; the
    // ROLLBACK's own code is dropped so the first failure is kept.
    if (result != SQLITE_OK)
        execute(db, QStringLiteral("ROLLBACK"));
    return result;
}

DayRead LoadStoredTexts(const SqliteConnection& db, const QString& dateId, StoredTexts& texts)
{
    // The DateID is made by the program from a date, never typed, so it is written in place.
    SqliteStatement select(db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3='%4'")
                               .arg(DiaryTextColumns().join(QLatin1Char(',')),
                                    QStringLiteral("TBdiary"), QStringLiteral("DateID"), dateId));
    if (select.prepareResult() != SQLITE_OK)
        return {DayLoad::Failed, select.prepareResult()};
    const int result = select.step();
    if (result == SQLITE_ROW) {
        // Index i follows the SELECT list, which is DiaryTextColumns order; on NoRow or Failed
        // `texts` keeps whatever the caller put there.
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            texts[i] = select.columnStoredText(i);
        return {DayLoad::RowFound, 0};
    }
    // SQLITE_DONE on the first step means no row has that DateID, which is not a failure.
    if (result == SQLITE_DONE)
        return {DayLoad::NoRow, 0};
    return {DayLoad::Failed, result};
}

namespace {

int runWriteStep(const SqliteConnection& db, const QString& sql,
                 const QList<std::optional<QString>>& values, int* changedRows)
{
    SqliteStatement statement(db, sql);
    if (statement.prepareResult() != SQLITE_OK)
        return statement.prepareResult();
    // Placeholder i+1 takes values[i]; a nullopt value is bound as NULL.
    for (int i = 0; i < values.size(); ++i) {
        const int bound = statement.bindStoredText(i + 1, values[i]);
        if (bound != SQLITE_OK)
            return bound;
    }
    const int result = statement.step();
    // sqlite3_changes counts the rows the last INSERT, UPDATE or DELETE on this connection
    // changed, so an UPDATE that matched no DateID gives 0.
    if (changedRows)
        *changedRows = sqlite3_changes(db.handle());
    return result;
}

} // namespace

DatabaseOutcome InsertStoredTexts(const SqliteConnection& db, const QString& dateId,
                                  const StoredTexts& texts)
{
    // DateID first, then the five texts, matching the six placeholders and the columns in
    // DiaryTextColumns order.
    QList<std::optional<QString>> values = {dateId};
    values.append(QList<std::optional<QString>>(texts.begin(), texts.end()));
    return DatabaseOutcome::ofLastStep(
        runWriteStep(db,
                     QStringLiteral("INSERT INTO TBdiary(DateID,%1) VALUES(?,?,?,?,?,?)")
                         .arg(DiaryTextColumns().join(QLatin1Char(','))),
                     values, nullptr));
}

DatabaseOutcome UpdateColumns(const SqliteConnection& db, const QString& dateId,
                              const QList<ColumnValue>& columns, int* changedRows)
{
    // The column names are the program's own; the values and the DateID are bound.
    QStringList assignments;
    QList<std::optional<QString>> values;
    for (const ColumnValue& column : columns) {
        assignments.append(column.first + QStringLiteral("=?"));
        values.append(column.second);
    }
    // The DateID is bound last, after one value per column: for Title and Feel the SQL is UPDATE
    // TBdiary SET Title=?,Feel=? WHERE DateID=? with values title, feel, dateId.
    values.append(dateId);
    return DatabaseOutcome::ofLastStep(runWriteStep(db,
                                                    QStringLiteral("UPDATE TBdiary SET %1 WHERE "
                                                                   "DateID=?")
                                                        .arg(assignments.join(QLatin1Char(','))),
                                                    values, changedRows));
}
