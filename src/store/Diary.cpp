#include "store/Diary.h"

#include "common/Dates.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "store/DatabaseSettle.h"
#include "store/DiaryRows.h"
#include "store/SearchRun.h"
#include "store/YearsPast.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

Diary::Diary(const DataFolder& folder, int busyWaitMs, QObject* parent)
    : QObject(parent), m_folder(folder), m_busyWaitMs(busyWaitMs)
{
}

Diary::~Diary() = default;

namespace {

bool isRegularFile(const QString& path)
{
    struct stat status;
    return stat(PathBytesOfText(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::unique_ptr<SqliteConnection> Diary::open(SqliteConnection::Mode mode, int busyWaitMs) const
{
    if (mode != SqliteConnection::Create && !isRegularFile(file()))
        return std::make_unique<SqliteConnection>(SQLITE_CANTOPEN);
    return std::make_unique<SqliteConnection>(file(), mode, busyWaitMs);
}

DiaryError Diary::errorOf(int code) const
{
    if ((code & 0xff) == SQLITE_CANTOPEN && GetPathKind(PathBytesOfText(file())) == 0)
        return {DiaryFailure::Missing, code};
    return DiaryError::ofCode(code);
}

void Diary::committed(const QStringList& dateIds)
{
    if (dateIds.size() == 1)
        emit dayChanged(dateIds.first());
    else
        emit daysChanged(dateIds);
}

DiaryDatabaseState Diary::prepare()
{
    struct stat status;
    if (stat(PathBytesOfText(file()).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return {DiaryDatabaseProblem::FolderInTheWay, 0, {}};
        if (!S_ISREG(status.st_mode))
            return {DiaryDatabaseProblem::NotAFile, 0, {}};
        if (status.st_size > 0) {
            const auto db = open(SqliteConnection::ReadWrite);
            if (db->openResult() != SQLITE_OK)
                return DiaryDatabaseProblemOf(db->openResult());
            return CheckDiaryTable(*db);
        }
    }
    // A missing or empty file holds nothing: it becomes a diary.
    const auto db = open(SqliteConnection::Create);
    const int created = db->openResult() == SQLITE_OK ? CreateDiaryTable(*db) : db->openResult();
    if (created != SQLITE_OK)
        return {DiaryDatabaseProblem::CannotCreate, created, {}};
    return {};
}

DiaryRead<std::optional<StoredTexts>> Diary::readDay(const QString& dateId) const
{
    const auto db = open(SqliteConnection::ReadWrite);
    if (db->openResult() != SQLITE_OK)
        return errorOf(db->openResult());
    StoredTexts texts;
    const DayRead loaded = LoadStoredTexts(*db, dateId, texts);
    switch (loaded.load) {
    case DayLoad::RowFound:
        return std::optional<StoredTexts>(texts);
    case DayLoad::NoRow:
        return std::optional<StoredTexts>();
    case DayLoad::Failed:
        break;
    }
    return errorOf(loaded.code);
}

DiaryOutcome Diary::insertDay(const QString& dateId, const StoredTexts& texts)
{
    {
        const auto db = open(SqliteConnection::ReadWrite);
        if (db->openResult() != SQLITE_OK)
            return errorOf(db->openResult());
        const DatabaseOutcome written = InsertStoredTexts(*db, dateId, texts);
        if (!written.ok)
            return errorOf(written.code);
    }
    committed({dateId});
    return {};
}

DiaryRead<int> Diary::updateDay(const QString& dateId, const QList<ColumnValue>& columns)
{
    int changedRows = 0;
    {
        const auto db = open(SqliteConnection::ReadWrite);
        if (db->openResult() != SQLITE_OK)
            return errorOf(db->openResult());
        const DatabaseOutcome written = UpdateColumns(*db, dateId, columns, &changedRows);
        if (!written.ok)
            return errorOf(written.code);
    }
    committed({dateId});
    return changedRows;
}

DiaryRead<ImportWritten> Diary::writeImport(const QStringList& dateIds, const ImportMerge& merge,
                                            const ImportWriteProgress& progress)
{
    ImportWritten written;
    {
        const auto db = open(SqliteConnection::ReadWrite);
        if (db->openResult() != SQLITE_OK)
            return errorOf(db->openResult());
        const DatabaseOutcome outcome = WriteImportedDays(*db, dateIds, merge, progress, written);
        if (!outcome.ok)
            return errorOf(outcome.code);
    }
    if (!written.changed.isEmpty())
        committed(written.changed);
    return written;
}

namespace {

// A listing reaches the list only when all of it was read.
DiaryRead<int> shownIn(ResultList& list, const DiaryRead<QList<ResultRow>>& rows)
{
    if (!rows.ok())
        return rows.error();
    ShowResultRows(list, rows.value());
    return static_cast<int>(rows.value().size());
}

using Rows = QList<ResultRow>;

} // namespace

DiaryRead<int> Diary::search(const SearchRequest& request, const SearchStatement& statement,
                             ResultList& list) const
{
    return shownIn(
        list, read<Rows>(SqliteConnection::ReadOnly, [&](const SqliteConnection& db, Rows& rows) {
            return RunSearchQuery(db, m_folder.path(), request, statement, rows);
        }));
}

DiaryRead<int> Diary::listTitled(const QString& statement, ResultList& list) const
{
    return shownIn(
        list, read<Rows>(SqliteConnection::ReadOnly, [&](const SqliteConnection& db, Rows& rows) {
            return CollectTitledRows(db, statement, rows);
        }));
}

DiaryRead<int> Diary::listYearsPast(QDate date, const QString& countText, ResultList& list) const
{
    return shownIn(
        list, read<Rows>(SqliteConnection::ReadOnly, [&](const SqliteConnection& db, Rows& rows) {
            return ListYearsPast(db, date, countText, rows);
        }));
}

DiaryRead<QList<ScheduleRow>> Diary::scheduleRows(QDate today, const QString& statement) const
{
    return read<QList<ScheduleRow>>(SqliteConnection::ReadOnly,
                                    [&](const SqliteConnection& db, QList<ScheduleRow>& rows) {
                                        return CollectScheduleRows(db, today, statement, rows);
                                    });
}

DiaryRead<QList<DiaryDay>> Diary::days(QDate first, QDate last) const
{
    return read<QList<DiaryDay>>(SqliteConnection::ReadWrite,
                                 [&](const SqliteConnection& db, QList<DiaryDay>& days) {
                                     return ReadDiaryDays(db, first, last, days);
                                 });
}

DiaryRead<DiaryYear> Diary::year(int year) const
{
    return read<DiaryYear>(SqliteConnection::ReadWrite,
                           [year](const SqliteConnection& db, DiaryYear& summary) {
                               return ReadDiaryYear(db, year, summary);
                           });
}

DiaryRead<QDate> Diary::firstDay() const
{
    return read<QDate>(SqliteConnection::ReadOnly, [](const SqliteConnection& db, QDate& day) {
        SqliteStatement first(db, QStringLiteral("SELECT MIN(DateID) FROM TBdiary"));
        if (first.prepareResult() != SQLITE_OK)
            return DatabaseOutcome{false, first.prepareResult()};
        const int result = first.step();
        if (result == SQLITE_ROW)
            day = ParseDateId(first.columnText(0));
        return DatabaseOutcome{result == SQLITE_ROW, result};
    });
}

QDateTime Diary::lastWritten() const
{
    struct stat status;
    if (stat(PathBytesOfText(file()).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 +
                                          status.st_mtim.tv_nsec / 1000000);
}

qint64 Diary::fileSize() const
{
    QFile database(file());
    if (!database.open(QIODevice::ReadOnly))
        return 0;
    return database.size();
}

DiaryRead<QList<DiaryEntry>> Diary::daysInRange(const QString& from, const QString& to) const
{
    return read<QList<DiaryEntry>>(SqliteConnection::ReadOnly,
                                   [&](const SqliteConnection& db, QList<DiaryEntry>& days) {
                                       return ReadDaysInRange(db, from, to, days);
                                   });
}

DiaryRead<QList<DiaryEntry>> Diary::daysByDateId(const QStringList& dateIds) const
{
    return read<QList<DiaryEntry>>(SqliteConnection::ReadOnly,
                                   [&](const SqliteConnection& db, QList<DiaryEntry>& days) {
                                       return ReadDaysByDateId(db, dateIds, days);
                                   });
}

void Diary::settle() const
{
    SettleDatabase(*open(SqliteConnection::ReadWrite));
}

OnlineDatabaseCopy::Outcome Diary::copyTo(const QString& target, const std::atomic<bool>& stop,
                                          OnlineDatabaseCopy::Pacing pacing) const
{
    // Read-write, so that a journal a crash left behind is rolled back before the copy.
    const auto source = open(SqliteConnection::ReadWrite, PatientBusyWaitMs);
    return OnlineDatabaseCopy(*source, target, pacing).run(stop);
}

bool Diary::replace(const std::function<bool()>& putInPlace)
{
    // A journal a crash left belongs to the live file: rolled back while it still sits beside
    // the file it was written for, never onto the one put in its place.
    settle();
    if (!putInPlace())
        return false;
    emit replaced();
    return true;
}
