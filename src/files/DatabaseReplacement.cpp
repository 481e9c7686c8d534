#include "files/DatabaseReplacement.h"

#include "common/Clock.h"
#include "common/PathKind.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/SafetyCopyFolders.h"
#include "files/TreeWalks.h"
#include "store/DatabaseCheck.h"
#include "store/Diary.h"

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

DatabaseReplacement::DatabaseReplacement(QString backupDatabase, Diary& diary, QString keepRoot)
    : m_backupDatabase(std::move(backupDatabase)), m_diary(diary), m_liveDatabase(diary.file()),
      m_keepRoot(std::move(keepRoot)),
      m_staged(ParentOf(m_liveDatabase) + QLatin1Char('/') + kStagedName)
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
    if (!IsSoundDiaryDatabase(m_staged)) {
        m_failure = {RestoreFailure::Kind::BackupNotADiary, m_backupDatabase, {}};
        return false;
    }
    return true;
}

bool DatabaseReplacement::putInPlace()
{
    return m_diary.replace([this] { return swap(); });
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

qint64 ReadableFileSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}
