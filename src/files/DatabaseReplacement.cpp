#include "files/DatabaseReplacement.h"

#include "common/Clock.h"
#include "common/DurableFile.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "common/WholeFile.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/SafetyCopyFolders.h"
#include "files/TreeWalks.h"
#include "store/DatabaseCheck.h"
#include "store/Diary.h"
#include "store/MemoryDatabase.h"
#include "store/SealedDiary.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// A name the leftover sweep of the next job removes should this process be killed meanwhile.
const QString kStagedName = QStringLiteral(".velquist-copy-restore.db3");
const QString kJournalSuffix = QStringLiteral("-journal");

bool RenameEntry(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

DatabaseReplacement::DatabaseReplacement(QString backupDatabase, Diary& diary, QString keepRoot,
                                         BackupPasswordQuestion askPassword)
    : m_backupDatabase(std::move(backupDatabase)), m_diary(diary), m_liveDatabase(diary.file()),
      m_keepRoot(std::move(keepRoot)),
      m_staged(ParentOf(m_liveDatabase) + QLatin1Char('/') + kStagedName),
      m_askPassword(std::move(askPassword))
{
}

DatabaseReplacement::~DatabaseReplacement()
{
    if (!m_placed)
        unlink(QFile::encodeName(m_staged).constData());
}

bool DatabaseReplacement::stage()
{
    const QByteArray staged = QFile::encodeName(m_staged);
    if (!CopyFileReplacing(QFile::encodeName(m_backupDatabase), staged,
                           CopyPermissions::OwnerOnly)) {
        m_failure = {RestoreFailure::Kind::BackupNotCopied, m_backupDatabase, {}};
        return false;
    }
    // The restored database keeps the mode of the one it replaces, as every restored file does
    // (a disk from Windows refuses modes, which fails nothing).
    struct stat live;
    if (lstat(QFile::encodeName(m_liveDatabase).constData(), &live) == 0 && S_ISREG(live.st_mode))
        chmod(staged.constData(), live.st_mode & 07777);
    QFile copy;
    if (OpenPathForReading(copy, m_staged) &&
        KindOfDiaryFile(copy.read(DiaryFileKindBytes)) == DiaryFileKind::Sealed)
        return stageSealed();
    m_stagedSeal = nullptr;
    if (!IsSoundDiaryDatabase(m_staged)) {
        m_failure = {RestoreFailure::Kind::BackupNotADiary, m_backupDatabase, {}};
        return false;
    }
    return true;
}

bool DatabaseReplacement::stageSealed()
{
    const auto refuse = [this](RestoreFailure::Kind kind, SealFailure why = SealFailure::None) {
        m_failure = {kind, m_backupDatabase, {}, why};
        return false;
    };
    const std::optional<QByteArray> bytes = ReadWholeFile(m_staged);
    if (!bytes)
        return refuse(RestoreFailure::Kind::BackupNotCopied);
    SealFailure failure = SealFailure::None;
    const std::optional<SealedFileParts> parts = SealedFileParts::read(*bytes, failure);
    if (!parts)
        return refuse(RestoreFailure::Kind::BackupNotADiary, failure);
    // A backup of this diary opens with its key, whatever password sealed it then.
    const std::shared_ptr<const DiarySeal> own = m_diary.seal();
    std::optional<QByteArray> image;
    if (own)
        image = UnsealDiary(*bytes, *own->key, failure);
    if (!image) {
        const std::optional<QString> password =
            m_askPassword ? m_askPassword() : std::optional<QString>();
        if (!password)
            return refuse(RestoreFailure::Kind::BackupPasswordNotGiven);
        std::optional<DiarySeal> seal = DiarySeal::open(parts->keyBlock, *password, failure);
        if (!seal)
            return refuse(failure == SealFailure::WrongPassword
                              ? RestoreFailure::Kind::BackupPasswordWrong
                              : RestoreFailure::Kind::BackupNotADiary,
                          failure);
        m_backupSeal = std::make_shared<const DiarySeal>(std::move(*seal));
        image = UnsealDiary(*bytes, *m_backupSeal->key, failure);
        if (!image)
            return refuse(RestoreFailure::Kind::BackupNotADiary, failure);
    }
    const bool sound = IsSoundDiaryImage(*image);
    QByteArray sealed;
    if (sound && own) {
        // The diary's password stays the one that opens it: the same key needs only its key
        // block, another is sealed anew.
        sealed = m_backupSeal ? SealDiary(*image, own->keyBlock, *own->key)
                              : ReplaceKeyBlock(*bytes, own->keyBlock);
    }
    WipeBytes(*image);
    if (!sound)
        return refuse(RestoreFailure::Kind::BackupNotADiary);
    if (own && ReplaceFileDurably(m_staged, sealed) != 0)
        return refuse(RestoreFailure::Kind::BackupNotCopied);
    m_stagedSeal = own ? own : m_backupSeal;
    return true;
}

bool DatabaseReplacement::putInPlace()
{
    return m_diary.replace([this] { return swap(); }, m_stagedSeal);
}

bool DatabaseReplacement::swap()
{
    if (!keepLiveDatabase())
        return false;
    if (!RenameEntry(m_staged, m_liveDatabase)) {
        // The kept copy stays: with it went any journal of the live file.
        m_failure = {RestoreFailure::Kind::NotReplaced, m_liveDatabase, {}};
        return false;
    }
    m_placed = true;
    return true;
}

bool DatabaseReplacement::keepLiveDatabase()
{
    if (GetPathKind(m_liveDatabase) == 0)
        return true; // nothing to keep
    const QString folder =
        MakeKeptDatabaseFolder(m_keepRoot, CurrentDateTime(), KeptReason::Restore);
    const QString kept = folder + QStringLiteral("/Velquist.db3");
    // A second name for the same file costs nothing where the safety folder shares the disk;
    // elsewhere a copy keeps it just as well. Either way the live name stays whole.
    if (folder.isEmpty() ||
        (link(QFile::encodeName(m_liveDatabase).constData(), QFile::encodeName(kept).constData()) !=
             0 &&
         !CopyFileReplacing(QFile::encodeName(m_liveDatabase), QFile::encodeName(kept)))) {
        if (!folder.isEmpty())
            DeleteTree(QFile::encodeName(folder));
        m_failure = {RestoreFailure::Kind::LiveNotKept, m_liveDatabase, m_keepRoot};
        return false;
    }
    m_keptAs = kept;
    // A journal the settling could not roll back (the live file is damaged) goes with the file
    // it belongs to; left here it would be rolled onto the restored database at its first use.
    const QString journal = m_liveDatabase + kJournalSuffix;
    if (GetPathKind(journal) != 0 && !keepJournal(journal)) {
        m_failure = {RestoreFailure::Kind::JournalNotKept, journal, {}};
        dropKeptFolder();
        return false;
    }
    return true;
}

bool DatabaseReplacement::keepJournal(const QString& journal)
{
    const QString target = m_keptAs + kJournalSuffix;
    if (RenameEntry(journal, target))
        return true;
    // Another disk: copied first, so the journal exists in one place or the other at any time.
    return errno == EXDEV &&
           CopyFileReplacing(QFile::encodeName(journal), QFile::encodeName(target)) &&
           unlink(QFile::encodeName(journal).constData()) == 0;
}

void DatabaseReplacement::dropKeptFolder()
{
    DeleteTree(QFile::encodeName(ParentOf(m_keptAs)));
    m_keptAs.clear();
}
