/*
 * Builds the SELECT texts for entries after today and reads their rows into schedule rows or
 * result-list rows. Both readers skip a row whose title is only white space. The bounds compare
 * DateID texts against quoted SQL literals, so the range and the order follow the DateID strings.
 */
#include "store/ScheduleQuery.h"

#include "common/Dates.h"
#include "store/SqliteHandles.h"

#include <sqlite3.h>

namespace {

// A title of blanks alone, ideographic spaces included, is no title.
QString withoutLeadingSpace(const QString& text)
{
    qsizetype start = 0;
    // QChar::isSpace counts the ideographic space U+3000, so a title of such spaces alone becomes
    // empty.
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

QString quoted(QDate date)
{
    return QLatin1Char('\'') + MakeDateId(date) + QLatin1Char('\'');
}

} // namespace

QString DaysAheadLabel(int days)
{
    switch (days) {
    case 1:
        return QStringLiteral("明日");
    case 2:
        return QStringLiteral("明後日");
    default:
        // E.g. 5 gives "5日後"; 0 and negative numbers also take this form.
        return QStringLiteral("%1日後").arg(days);
    }
}

QString ScheduleNoticeStatement(QDate today, int days)
{
    // E.g. days 2 selects tomorrow and the day after; today itself is excluded by the strict
    // comparison.
    return QStringLiteral("SELECT * FROM TBdiary WHERE DateID > %1 AND DateID <= %2 "
                          "ORDER BY DateID DESC")
        .arg(quoted(today), quoted(today.addDays(days)));
}

QString ScheduleListStatement(QDate today)
{
    return QStringLiteral("SELECT * FROM TBdiary WHERE DateID > %1 ORDER BY DateID DESC")
        .arg(quoted(today));
}

DatabaseOutcome CollectScheduleRows(const SqliteConnection& db, QDate today,
                                    const QString& statement, QList<ScheduleRow>& rows)
{
    SqliteStatement select(db, statement);
    // On a failed prepare, nothing is appended, and the prepare code is returned.
    if (select.prepareResult() != SQLITE_OK)
        return {false, select.prepareResult()};
    int result;
    while ((result = select.step()) == SQLITE_ROW) {
        const QString title = withoutLeadingSpace(select.columnText(1));
        if (title.isEmpty())
            continue; // an entry without a title is not a schedule entry
        const QString dateId = select.columnText(0);
        const QDate day = ParseDateId(dateId);
        // Calendar days, not elapsed time over 86,400 seconds: a day of 23 or 25 hours, where
        // the clocks change, still counts as one.
        rows.append({DaysAheadLabel(static_cast<int>(today.daysTo(day))), dateId,
                     day.isValid() ? WeekdayNameOf(day) : QString(), title});
    }
    // The loop stops at the first step that is not a row; that step's code decides the outcome,
    // and rows read before an error stay in `rows`.
    return DatabaseOutcome::ofLastStep(result);
}

DatabaseOutcome CollectTitledRows(const SqliteConnection& db, const QString& statement,
                                  QList<ResultRow>& rows)
{
    SqliteStatement select(db, statement);
    if (select.prepareResult() != SQLITE_OK)
        return {false, select.prepareResult()};
    int result;
    while ((result = select.step()) == SQLITE_ROW) {
        if (withoutLeadingSpace(select.columnText(1)).isEmpty())
            continue;
        // Numbers continue from any rows already in the list and count only kept rows: skipped
        // untitled rows use up no number.
        rows.append(MakeResultRow(select, QString::number(rows.size() + 1)));
    }
    return DatabaseOutcome::ofLastStep(result);
}
