#include "store/Diary.h"

#include "common/Dates.h"
#include "common/DurableFile.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "common/WholeFile.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseSettle.h"
#include "store/DiaryRows.h"
#include "store/SealedSideFile.h"
#include "store/SearchRun.h"
#include "store/UnlockedDiary.h"
#include "store/YearsPast.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <future>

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

// The first bytes of the file, enough to tell its kind and read a sealed file's header.
QByteArray fileStart(const QString& path)
{
    QFile file;
    if (!OpenPathForReading(file, path))
        return {};
    return file.read(SealedHeaderBytes);
}

// The whole file, or nullopt with the system's error in `error`.
std::optional<QByteArray> readFile(const QString& path, int& error)
{
    QFile file;
    if (!OpenPathForReading(file, path)) {
        error = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    // Read in one piece into a buffer of the file's size: a diary of a hundred thousand days is
    // tens of megabytes, read at every unlock and every copy.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (file.read(bytes.data(), bytes.size()) != bytes.size() || !file.atEnd()) {
        error = EIO;
        return std::nullopt;
    }
    error = 0;
    return bytes;
}

// The name a side file's seal is bound to.
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A failed write of the sealed file, as a failed write of the database would be told.
DiaryError fileWriteError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // no room for a file this size: told as a full disk, which asks the same of the
                // user
        return {DiaryFailure::DiskFull, SQLITE_FULL};
    case EACCES:
    case EPERM:
    case EROFS:
        return {DiaryFailure::NoPermission, SQLITE_PERM};
    default:
        return {DiaryFailure::Other, SQLITE_IOERR_WRITE};
    }
}

} // namespace

std::shared_ptr<const UnlockedDiary> Diary::unlocked() const
{
    const std::lock_guard lock(m_unlockedLock);
    return m_unlocked;
}

void Diary::setUnlocked(std::shared_ptr<const UnlockedDiary> unlocked)
{
    const std::lock_guard lock(m_unlockedLock);
    m_unlocked = std::move(unlocked);
}

std::unique_ptr<SqliteConnection> Diary::open(SqliteConnection::Mode mode, int busyWaitMs) const
{
    if (const std::shared_ptr<const UnlockedDiary> open = unlocked())
        return open->database().open(
            mode == SqliteConnection::Create ? SqliteConnection::ReadWrite : mode, busyWaitMs);
    if (mode != SqliteConnection::Create && !isRegularFile(file()))
        return std::make_unique<SqliteConnection>(SQLITE_CANTOPEN);
    // A sealed file is no database to SQLite: refused before SQLite could take it for one.
    if (fileKind() == DiaryFileKind::Sealed)
        return std::make_unique<SqliteConnection>(SQLITE_NOTADB);
    return std::make_unique<SqliteConnection>(file(), mode, busyWaitMs);
}

DiaryError Diary::errorOf(int code) const
{
    if ((code & 0xff) == SQLITE_CANTOPEN && GetPathKind(PathBytesOfText(file())) == 0)
        return {DiaryFailure::Missing, code};
    return DiaryError::ofCode(code);
}

int Diary::writeSealed(const UnlockedDiary& unlocked) const
{
    int code = SQLITE_OK;
    const QByteArray sealed = unlocked.sealedFile(code);
    if (sealed.isEmpty())
        return EIO;
    return ReplaceFileDurably(file(), sealed);
}

DiaryOutcome Diary::committed(const QStringList& dateIds)
{
    if (const std::shared_ptr<const UnlockedDiary> open = unlocked()) {
        const std::lock_guard writing(m_writing);
        const int error = writeSealed(*open);
        if (error != 0) {
            // The database follows the file that stayed, so that what the window shows is what
            // the next start finds.
            int readError = 0;
            if (const std::optional<QByteArray> kept = readFile(file(), readError))
                open->reloadFrom(*kept);
            return fileWriteError(error);
        }
    }
    if (dateIds.size() == 1)
        emit dayChanged(dateIds.first());
    else
        emit daysChanged(dateIds);
    return {};
}

DiaryFileKind Diary::fileKind() const
{
    const QByteArray start = fileStart(file());
    return start.isEmpty() ? DiaryFileKind::Plain : KindOfDiaryFile(start);
}

bool Diary::isSealed() const
{
    return unlocked() || fileKind() == DiaryFileKind::Sealed;
}

bool Diary::isLocked() const
{
    return !unlocked() && fileKind() == DiaryFileKind::Sealed;
}

std::shared_ptr<const DiarySeal> Diary::seal() const
{
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    if (!open)
        return nullptr;
    return std::shared_ptr<const DiarySeal>(open, &open->seal());
}

SealOutcome Diary::unlock(const QString& password)
{
    const std::lock_guard writing(m_writing);
    SealOutcome outcome;
    if (unlocked())
        return outcome;
    QFile sealed;
    if (!OpenPathForReading(sealed, file())) {
        outcome.fileError = errno != 0 ? errno : EIO;
        return outcome;
    }
    const std::optional<SealedFileParts> parts =
        SealedFileParts::read(sealed.read(SealedHeaderBytes), sealed.size(), outcome.failure);
    sealed.close();
    if (!parts)
        return outcome;
    // The rest of the file is read while the password's key is derived: on a cold start the
    // tens of megabytes of a long diary then cost no time of their own.
    auto reading = std::async(std::launch::async, [path = file()] {
        int error = 0;
        std::optional<QByteArray> bytes = readFile(path, error);
        return std::pair(std::move(bytes), error);
    });
    const std::optional<DiarySeal> seal =
        DiarySeal::open(parts->keyBlock, password, outcome.failure);
    auto [bytes, error] = reading.get();
    if (!seal)
        return outcome;
    if (!bytes) {
        outcome.fileError = error;
        return outcome;
    }
    std::shared_ptr<const UnlockedDiary> open = UnlockedDiary::open(*bytes, *seal, outcome);
    if (!open)
        return outcome;
    setUnlocked(open);
    // A crash half-way through turning encryption on or off may have left them in the clear.
    rewriteSideFiles(&open->seal(), {});
    return outcome;
}

bool Diary::opensWith(const QString& password) const
{
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    SealFailure failure = SealFailure::None;
    return open && open->seal().keyBlock.unwrap(password, failure).has_value();
}

SealOutcome Diary::encrypt(const DiarySeal& seal)
{
    // A copy of the plain file taken meanwhile would stay in the clear after this.
    const std::unique_lock copies(m_copying);
    const std::lock_guard writing(m_writing);
    SealOutcome outcome;
    if (unlocked() || fileKind() != DiaryFileKind::Plain) {
        outcome.failure = SealFailure::NotSealed;
        outcome.databaseCode = SQLITE_MISUSE;
        return outcome;
    }
    settle();
    const std::unique_ptr<SqliteConnection> db =
        open(SqliteConnection::ReadWrite, PatientBusyWaitMs);
    // A diary that another program left in WAL mode is brought back to one file first, and no
    // other program writes to it until the sealed file has taken its place.
    outcome.databaseCode = db->openResult();
    if (outcome.databaseCode == SQLITE_OK)
        outcome.databaseCode =
            sqlite3_exec(db->handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (outcome.databaseCode == SQLITE_OK)
        outcome.databaseCode =
            sqlite3_exec(db->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (outcome.databaseCode != SQLITE_OK)
        return outcome;
    std::shared_ptr<const UnlockedDiary> sealed;
    {
        const DatabaseImage image = ImageOfDatabase(*db, outcome.databaseCode);
        if (!image.isNull())
            sealed = UnlockedDiary::ofImage(image.view(), seal, outcome);
    }
    if (sealed)
        outcome.fileError = writeSealed(*sealed);
    sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (!outcome.ok())
        return outcome;
    setUnlocked(sealed);
    // After the diary: a crash between the two leaves them plain beside a sealed diary, which
    // seals them when it is next unlocked. A side file that cannot be written now is sealed
    // then too.
    rewriteSideFiles(&sealed->seal(), {});
    return outcome;
}

SealOutcome Diary::decrypt()
{
    const std::lock_guard writing(m_writing);
    SealOutcome outcome;
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    if (!open) {
        outcome.databaseCode = SQLITE_MISUSE;
        return outcome;
    }
    const DatabaseImage image = open->database().image(outcome.databaseCode);
    if (image.isNull())
        return outcome;
    // Before the diary: a crash between the two leaves them plain beside a sealed diary, which
    // seals them again when it is next unlocked; the other way round their key would be gone.
    rewriteSideFiles(nullptr, {&open->seal()});
    outcome.fileError = ReplaceFileDurably(file(), image.view());
    if (outcome.fileError != 0) {
        rewriteSideFiles(&open->seal(), {});
        return outcome;
    }
    setUnlocked(nullptr);
    return outcome;
}

SealOutcome Diary::changePassword(const QString& password)
{
    const std::lock_guard writing(m_writing);
    SealOutcome outcome;
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    if (!open) {
        outcome.databaseCode = SQLITE_MISUSE;
        return outcome;
    }
    std::optional<DiarySeal> rewrapped = open->seal().rewrapped(password);
    if (!rewrapped) {
        outcome.failure = SealFailure::NoMemory;
        return outcome;
    }
    const std::optional<QByteArray> bytes = readFile(file(), outcome.fileError);
    if (!bytes)
        return outcome;
    // The file holds what the last save wrote; only its key block is new.
    if (!SealedFileParts::read(*bytes, outcome.failure))
        return outcome;
    outcome.fileError = ReplaceFileDurably(file(), ReplaceKeyBlock(*bytes, rewrapped->keyBlock));
    if (outcome.fileError == 0)
        setUnlocked(open->withSeal(std::move(*rewrapped)));
    return outcome;
}

void Diary::rewriteSideFiles(const DiarySeal* to,
                             std::initializer_list<const DiarySeal*> from) const
{
    for (const QString& path : {m_folder.recoveryFile(), m_folder.comboFile()}) {
        const std::optional<QByteArray> stored = ReadWholeFile(path);
        if (stored)
            rewriteSideFile(path, *stored, to, from);
    }
}

void Diary::rewriteSideFile(const QString& path, const QByteArray& stored, const DiarySeal* to,
                            std::initializer_list<const DiarySeal*> from) const
{
    const QString name = fileNameOf(path);
    QByteArray plain;
    if (!IsSealedSideFile(stored)) {
        if (!to)
            return; // plain already
        plain = stored;
    } else {
        if (to && OpenSideFile(stored, *to->key, name))
            return; // the diary's own already
        bool opened = false;
        for (const DiarySeal* seal : from) {
            if (!seal)
                continue;
            if (std::optional<QByteArray> open = OpenSideFile(stored, *seal->key, name)) {
                plain = std::move(*open);
                opened = true;
                break;
            }
        }
        if (!opened)
            return; // sealed under a key that is gone: nothing can open it
    }
    // Best effort: a file that cannot be written now keeps its form until the next write of it
    // or the next unlock.
    ReplaceWholeFile(path, to ? SealSideFile(plain, *to->key, name) : plain, nullptr);
    WipeBytes(plain);
}

void Diary::settleSideFiles(std::initializer_list<const DiarySeal*> others) const
{
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    const DiarySeal* own = open ? &open->seal() : nullptr;
    rewriteSideFiles(own, others);
}

bool Diary::writeSideFile(const QString& path, const QByteArray& bytes, QString* error) const
{
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    if (!open)
        return ReplaceWholeFile(path, bytes, error);
    const QString name = fileNameOf(path);
    return ReplaceWholeFile(path, SealSideFile(bytes, *open->seal().key, name), error);
}

std::optional<QByteArray> Diary::readSideFile(const QString& path) const
{
    std::optional<QByteArray> stored = ReadWholeFile(path);
    if (!stored || !IsSealedSideFile(*stored))
        return stored;
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    if (!open)
        return std::nullopt;
    const QString name = fileNameOf(path);
    return OpenSideFile(*stored, *open->seal().key, name);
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
            if (!unlocked()) {
                const DiaryFileKind kind = fileKind();
                if (kind == DiaryFileKind::Sealed) {
                    // The rest is checked once the password opens it.
                    DiaryDatabaseState state;
                    if (!SealedFileParts::read(fileStart(file()), status.st_size,
                                               state.sealFailure))
                        state.problem = DiaryDatabaseProblem::SealedFileRefused;
                    return state;
                }
                if (kind == DiaryFileKind::Neither)
                    return {DiaryDatabaseProblem::NotADiaryFile, 0, {}};
            }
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
    return committed({dateId});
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
    const DiaryOutcome sealed = committed({dateId});
    if (!sealed.ok())
        return sealed.error();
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
    if (!written.changed.isEmpty()) {
        const DiaryOutcome sealed = committed(written.changed);
        if (!sealed.ok())
            return sealed.error();
    }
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

qint64 Diary::databaseSize() const
{
    return DatabaseSizeOf(file());
}

qint64 DatabaseSizeOf(const QString& path)
{
    QFile database;
    if (!OpenPathForReading(database, path))
        return 0;
    SealFailure failure = SealFailure::None;
    const std::optional<SealedFileParts> sealed =
        SealedFileParts::read(database.read(SealedHeaderBytes), database.size(), failure);
    return sealed ? qint64(sealed->imageBytes) : database.size();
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
    // An encrypted diary has no journal on the disk; a sealed file is refused by open().
    if (!unlocked())
        SettleDatabase(*open(SqliteConnection::ReadWrite));
}

OnlineDatabaseCopy::Outcome Diary::copyTo(const QString& target, const std::atomic<bool>& stop,
                                          OnlineDatabaseCopy::Pacing pacing) const
{
    const std::shared_lock copying(m_copying);
    if (isSealed()) {
        // The file on the disk is always a whole one: a save renames a new file into place.
        int error = 0;
        const std::optional<QByteArray> bytes = readFile(file(), error);
        if (!bytes)
            return {OnlineDatabaseCopy::End::Failed, SQLITE_IOERR_READ, 0};
        if (stop.load())
            return {OnlineDatabaseCopy::End::Stopped, SQLITE_INTERRUPT, 0};
        error = ReplaceFileDurably(target, *bytes);
        if (error != 0)
            return {OnlineDatabaseCopy::End::Failed, fileWriteError(error).code, 0};
        return {OnlineDatabaseCopy::End::Copied, SQLITE_OK, 0};
    }
    // Read-write, so that a journal a crash left behind is rolled back before the copy.
    const auto source = open(SqliteConnection::ReadWrite, PatientBusyWaitMs);
    return OnlineDatabaseCopy(*source, target, pacing).run(stop);
}

bool Diary::isSoundCopy(const QString& copy, const std::atomic<bool>* stop) const
{
    if (KindOfDiaryFile(fileStart(copy)) != DiaryFileKind::Sealed)
        return PassesQuickCheck(copy, stop);
    const std::shared_ptr<const UnlockedDiary> open = unlocked();
    const std::optional<QByteArray> bytes = ReadWholeFile(copy);
    if (!open || !bytes)
        return false;
    SealFailure failure = SealFailure::None;
    std::optional<QByteArray> image = UnsealDiary(*bytes, *open->seal().key, failure);
    if (!image)
        return false;
    int code = SQLITE_OK;
    bool sound = false;
    if (const std::unique_ptr<SqliteConnection> db = OpenDatabaseImage(*image, code))
        sound = PassesQuickCheck(*db, stop);
    WipeBytes(*image);
    return sound;
}

bool Diary::replace(const std::function<bool()>& putInPlace, std::shared_ptr<const DiarySeal> seal)
{
    const std::lock_guard writing(m_writing);
    // A journal a crash left belongs to the live file: rolled back while it still sits beside
    // the file it was written for, never onto the one put in its place.
    settle();
    if (!putInPlace())
        return false;
    std::shared_ptr<const UnlockedDiary> open;
    if (seal) {
        // Should it not open after all, the diary is locked and every read tells so.
        int error = 0;
        SealOutcome outcome;
        if (const std::optional<QByteArray> bytes = readFile(file(), error))
            open = UnlockedDiary::open(*bytes, *seal, outcome);
    }
    setUnlocked(open);
    emit replaced();
    return true;
}
