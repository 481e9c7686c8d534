#pragma once

#include <QList>
#include <QString>

class SqliteStatement;

// The texts of one row of the result list, column by column.
struct ResultRow
{
    QString number;
    QString dateId;
    QString weekday; // empty when the DateID is not a date
    QString weather;
    QString free;
    QString feel;
    QString title;

    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// Where listings put their rows: the main window's result list, or a recorder in tests. The
// body text is never listed.
class ResultList
{
public:
    virtual ~ResultList() = default;
    virtual void clearRows() = 0;
    // Every row goes in above the others, so the list shows rows in the reverse of the order
    // they were added: the last added, with the highest number, on top.
    virtual void insertRowAtTop(const ResultRow& row) = 0;
};

// The row for the current row of `statement`, which selects the table's columns in table
// order (DateID, Title, Diary, Weather, Free, Feel).
ResultRow MakeResultRow(const SqliteStatement& statement, const QString& number);

// Empties `list` and puts `rows` in, in their order, each on top of the one before.
void ShowResultRows(ResultList& list, const QList<ResultRow>& rows);
