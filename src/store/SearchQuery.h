#pragma once

#include "store/SearchRequest.h"

#include <QString>
#include <QStringList>

// One search statement: its text, with a "?" for every value, and the values to bind in order.
// Typed words only ever reach SQL as bound values; their "%" and "_" keep their LIKE meaning.
struct SearchStatement
{
    QString text;
    QStringList values;

    friend bool operator==(const SearchStatement&, const SearchStatement&) = default;
};

// The builders expect periods already emptied of "全": an empty year, month or day restricts
// nothing. The year, month and day come from the dialog's fixed lists and are written into the
// text. Called with no word or no ticked field they give a statement SQLite refuses.

// Rows whose ticked columns contain every word (word modes 0 and 2).
SearchStatement BuildAllWordsQuery(const QStringList& words, const QString& year,
                                   const QString& month, const FieldChecks& fieldChecks);
// Rows whose ticked columns contain any of the words (word modes 1 and 3).
SearchStatement BuildAnyWordQuery(const QStringList& words, const QString& year,
                                  const QString& month, const FieldChecks& fieldChecks);
// Rows whose DateID matches the given parts (date mode 0); binds nothing.
SearchStatement BuildDateQuery(const QString& year, const QString& month, const QString& day);
// Rows of the given days, each DateID bound (date mode 1); no day gives an empty IN list.
SearchStatement BuildDateListQuery(const QStringList& dateIds);

// Appends the order of DateID, newest first when `descending`.
SearchStatement OrderedByDate(SearchStatement statement, bool descending);
