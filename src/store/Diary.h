#pragma once

#include "common/DataFolder.h"
#include "store/DiaryDatabaseCheck.h"
#include "store/DiaryDays.h"
#include "store/DiaryEntry.h"
#include "store/DiaryImportWrite.h"
#include "store/DiaryResult.h"
#include "store/DiaryTable.h"
#include "store/OnlineDatabaseCopy.h"
#include "store/ResultList.h"
#include "store/ScheduleQuery.h"
#include "store/SealOutcome.h"
#include "store/SealedDiary.h"
#include "store/SearchQuery.h"
#include "store/SearchRequest.h"
#include "store/SqliteHandles.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

class UnlockedDiary;

// The diary of one data folder: the only way to its database. Every read and write of the
// program goes through here, and so does the replacement of the whole database by a restore.
// Each call opens the database, does its work and closes it again, so nothing is held between
// calls and a file put in place meanwhile is the one the next call reads.
//
// A database that another program holds is waited for only `busyWaitMs` per call before the
// call fails as Busy: the window asks the diary on its own thread, and a short wait keeps it
// from freezing while the failure is told with a way to try again.
//
// Listeners hear of every committed write (dayChanged, or daysChanged for an import's many days)
// and of the replacement of the whole diary (replaced), whoever made them.
//
// An encrypted diary's file is one sealed container (SealedDiary.h). Once unlocked with its
// password it is decrypted into memory, where every call reads and writes it as it would the
// file (MemoryDatabase); every committed write then seals the whole database to a new file that
// is flushed to the disk and renamed over the old one, so that nothing of it is ever on a disk
// in the clear and a crash at any moment leaves the old file or the new one.
class Diary final : public QObject
{
    Q_OBJECT
public:
    // Short enough that one action of the window, which reads the diary at most twice, stays
    // within half a second; long enough for this program's own writes and copy steps.
    static constexpr int WindowBusyWaitMs = 200;
    // For work away from the window (the command line, copies on a worker thread).
    static constexpr int PatientBusyWaitMs = 5000;

    explicit Diary(const DataFolder& folder, int busyWaitMs = WindowBusyWaitMs,
                   QObject* parent = nullptr);
    ~Diary() override;

    const DataFolder& folder() const { return m_folder; }
    // The database file, for the jobs that copy or replace it as a file.
    QString file() const { return m_folder.databaseFile(); }

    // Start-up: a missing or empty (0-byte) file is given the diary's table; any other file is
    // only read and must hold the diary's table and columns. A sealed file is checked as far as
    // it can be without its password: once unlocked, prepare() checks its table.
    DiaryDatabaseState prepare();

    // What the file holds, told from its first bytes; a missing or empty file is Plain, as
    // SQLite takes it for an empty database.
    DiaryFileKind fileKind() const;
    // True while the diary is encrypted: its file is sealed, or it was unlocked.
    bool isSealed() const;
    // True for a sealed file not unlocked yet: every read and write fails until unlock().
    bool isLocked() const;
    // Opens the sealed file with `password`. A diary unlocked already stays as it is.
    SealOutcome unlock(const QString& password);
    // True when `password` opens the unlocked diary's key block (to confirm it is the user).
    bool opensWith(const QString& password) const;
    // What seals the unlocked diary; null for a plain or locked one.
    std::shared_ptr<const DiarySeal> seal() const;

    // Turns the plain diary into a sealed one under `seal`, and seals its small files (the copy
    // of unsaved text and the search phrases) after it. Waits for a copy of the plain file in
    // progress (a safety copy), so that no copy taken after this is in the clear.
    SealOutcome encrypt(const DiarySeal& seal);
    // Writes the unlocked diary back as a plain database, its small files plain first.
    SealOutcome decrypt();
    // Wraps the unlocked diary's key for `password`: only the key block of the file changes.
    SealOutcome changePassword(const QString& password);

    // The small files that hold the diary's words besides the database (the copy of unsaved
    // text, the search phrases): sealed under the diary's key while it is encrypted, as they are
    // otherwise. A plain one is still read while the diary is encrypted (one left from before,
    // or by a crash half-way through turning encryption on or off); the next write seals it.
    bool writeSideFile(const QString& path, const QByteArray& bytes, QString* error) const;
    // nullopt when the file is missing, cannot be read, or is sealed under another key.
    std::optional<QByteArray> readSideFile(const QString& path) const;
    // Brings the small files to the diary's form after a restore: plain ones sealed while it is
    // unlocked, sealed ones opened with the keys of `others` too (the backup's, the replaced
    // diary's) and written in the diary's form.
    void settleSideFiles(std::initializer_list<const DiarySeal*> others) const;

    // One day's texts as stored; nullopt when the day has no row.
    DiaryRead<std::optional<StoredTexts>> readDay(const QString& dateId) const;
    // A new row with these texts.
    DiaryOutcome insertDay(const QString& dateId, const StoredTexts& texts);
    // Rewrites only the given columns of the day's row; the number of rows rewritten (0 when
    // the row is gone).
    DiaryRead<int> updateDay(const QString& dateId, const QList<ColumnValue>& columns);
    // An import: the days of `dateIds`, each written as `merge` decides from what it holds, all
    // in one transaction (WriteImportedDays). Nothing is written when it fails or `progress`
    // stops it.
    DiaryRead<ImportWritten> writeImport(const QStringList& dateIds, const ImportMerge& merge,
                                         const ImportWriteProgress& progress);

    // The listings of the result list fill `list` only when the whole read succeeded; a failed
    // one leaves it as it was. Each gives the number of rows listed.
    // A search, stopping at the request's hit limit (SearchRun).
    DiaryRead<int> search(const SearchRequest& request, const SearchStatement& statement,
                          ResultList& list) const;
    // The rows of `statement` that have a title (ScheduleQuery).
    DiaryRead<int> listTitled(const QString& statement, ResultList& list) const;
    // The same day of earlier years (YearsPast).
    DiaryRead<int> listYearsPast(QDate date, const QString& countText, ResultList& list) const;

    // The schedule rows of `statement`, labelled by their days after `today`.
    DiaryRead<QList<ScheduleRow>> scheduleRows(QDate today, const QString& statement) const;
    // What the calendar marks on the days from `first` to `last`.
    DiaryRead<QList<DiaryDay>> days(QDate first, QDate last) const;
    DiaryRead<DiaryYear> year(int year) const;
    // The earliest day with a row; invalid for an empty diary.
    DiaryRead<QDate> firstDay() const;
    // When the database file was last written; invalid when there is none.
    QDateTime lastWritten() const;
    // The size of the database the file holds: the file's size, or a sealed file's image size;
    // 0 when it cannot be read.
    qint64 databaseSize() const;

    // Whole days for an export, read without changing anything: a journal a crash left is
    // reported rather than rolled back.
    DiaryRead<QList<DiaryEntry>> daysInRange(const QString& from, const QString& to) const;
    DiaryRead<QList<DiaryEntry>> daysByDateId(const QStringList& dateIds) const;

    // Rolls back a journal a crash left, so that a copy of the file holds committed data only.
    void settle() const;
    // Copies the live database to the file `target` step by step (OnlineDatabaseCopy), or a
    // sealed one as its file is. For a worker thread: it waits patiently for the database.
    OnlineDatabaseCopy::Outcome copyTo(const QString& target, const std::atomic<bool>& stop,
                                       OnlineDatabaseCopy::Pacing pacing = {}) const;
    // True when `copy`, a copy of this diary's file, is whole and SQLite finds it sound: a
    // sealed one is checked in memory under the diary's key. A set `stop` fails the check.
    bool isSoundCopy(const QString& copy, const std::atomic<bool>* stop = nullptr) const;
    // A restore: `putInPlace` puts another database file at file(), after the live one was
    // settled; true when it did, and the listeners are then told the whole diary changed. A
    // sealed file put in place is opened with `seal` (the diary's own, or the backup's); without
    // one the diary is plain from then on.
    bool replace(const std::function<bool()>& putInPlace,
                 std::shared_ptr<const DiarySeal> seal = nullptr);

signals:
    // A write of the day's row was committed.
    void dayChanged(const QString& dateId);
    // A write of several days' rows was committed (an import).
    void daysChanged(const QStringList& dateIds);
    // Another database took the place of the diary's (a restore).
    void replaced();

private:
    // The one place where the database is opened. Unless `mode` creates, only a regular file is
    // opened: a missing one is not created, and a named pipe would keep SQLite waiting.
    std::unique_ptr<SqliteConnection> open(SqliteConnection::Mode mode, int busyWaitMs) const;
    std::unique_ptr<SqliteConnection> open(SqliteConnection::Mode mode) const
    {
        return open(mode, m_busyWaitMs);
    }
    // The error of a failed call: a file that is not there is Missing.
    DiaryError errorOf(int code) const;
    // Opens the database in `mode` and runs `read` on it, which fills its value and ends with
    // SQLite's outcome.
    template <typename T, typename Read>
    DiaryRead<T> read(SqliteConnection::Mode mode, Read read) const
    {
        const auto db = open(mode);
        if (db->openResult() != 0)
            return errorOf(db->openResult());
        T value{};
        const DatabaseOutcome outcome = read(*db, value);
        if (!outcome.ok)
            return errorOf(outcome.code);
        return value;
    }
    // Every committed write ends here, with the days it wrote: an encrypted diary is sealed to
    // its file. A failure to write the file puts the database back as the file holds it and is
    // the write's failure.
    DiaryOutcome committed(const QStringList& dateIds);
    std::shared_ptr<const UnlockedDiary> unlocked() const;
    void setUnlocked(std::shared_ptr<const UnlockedDiary> unlocked);
    // The sealed file of `unlocked` written over file(); the system's error, 0 when written.
    int writeSealed(const UnlockedDiary& unlocked) const;
    // Every side file rewritten sealed under `to`, or plain without it; a sealed one is opened
    // with whichever of `from` opens it, and left as it is when none does.
    void rewriteSideFiles(const DiarySeal* to, std::initializer_list<const DiarySeal*> from) const;
    void rewriteSideFile(const QString& path, const QByteArray& stored, const DiarySeal* to,
                         std::initializer_list<const DiarySeal*> from) const;

    const DataFolder m_folder;
    const int m_busyWaitMs;
    mutable std::mutex m_unlockedLock;
    std::shared_ptr<const UnlockedDiary> m_unlocked;
    // One write of the file at a time: a save's sealing, encryption, decryption, a new password.
    mutable std::mutex m_writing;
    // Held shared by a copy of the plain file, so that turning encryption on waits for it.
    mutable std::shared_mutex m_copying;
};

// The size of the database in the file at `path`: the file's size, or a sealed file's image
// size; 0 when it cannot be read. Sizes of a plain and a sealed diary compare as equals.
qint64 DatabaseSizeOf(const QString& path);
