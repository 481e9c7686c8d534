#include "files/BackupJob.h"

#include "common/Clock.h"
#include "common/PathKind.h"
#include "common/SystemErrorText.h"
#include "common/WindowsText.h"
#include "files/FolderCopy.h"
#include "files/JobLeftovers.h"
#include "files/MirrorCopy.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"
#include "files/WalkProgress.h"
#include "store/DatabaseSettle.h"
#include "store/Diary.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

const QString kRuleLine(38, QLatin1Char('-'));
const QByteArray kDatabaseName = "/Velquist.db3";

// `paths` one to a line, and how many of `count` they leave out.
QString PathLines(const QList<QByteArray>& paths, int count)
{
    QString lines;
    for (const QByteArray& path : paths)
        lines += QLatin1Char('\n') + ReadablePath(path);
    if (count > paths.size())
        lines += QStringLiteral("\n…ほか %1 件").arg(count - paths.size());
    return lines;
}

// What the job skipped and what it could not do, below its result: the database first, with
// the reason, since without it the backup is none.
QString NotesText(const CopyNotes& notes)
{
    QString text;
    if (notes.skipped() > 0) {
        text += QStringLiteral("FIFO・ソケット・デバイスはコピーしませんでした： %1 件")
                    .arg(notes.skipped()) +
                PathLines(notes.skippedPaths(), notes.skipped());
    }
    if (notes.failed() > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QStringLiteral("失敗： %1 件").arg(notes.failed());
        int others = notes.failed();
        if (const std::optional<int>& error = notes.vitalError()) {
            text += QLatin1Char('\n') + ReadablePath(notes.vitalPath());
            if (*error != 0)
                text += QStringLiteral("：") + SystemErrorText(*error);
            --others;
        }
        text += PathLines(notes.failedPaths(), others);
    }
    return text;
}

// Renames a folder, never replacing anything already at `to`.
bool RenameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot rename atomically without replacing; check first instead.
    return GetPathKindNoFollow(target) == 0 && rename(source.constData(), target.constData()) == 0;
}

} // namespace

BackupJob::BackupJob(const Diary& diary, QString backupFolder, JobKind kind)
    : m_diary(diary), m_strDataFolder(diary.folder().path()),
      m_strBackupFolder(std::move(backupFolder)), m_kind(kind)
{
}

QString BackupJob::OverlapText(JobKind kind, const QString& folder, const QString& dataFolder)
{
    const QString refusal =
        kind == JobKind::Restore
            ? QStringLiteral(
                  "エラー：\n%1\nデータフォルダ、その中のフォルダ、またはデータフォルダを含む"
                  "フォルダからは\n復元出来ません！\nデータフォルダ：%2")
            : QStringLiteral(
                  "エラー：\n%1\nデータフォルダ、その中のフォルダ、またはデータフォルダを含む"
                  "フォルダには\nバックアップ出来ません！\nデータフォルダ：%2");
    return refusal.arg(folder, dataFolder);
}

int BackupJob::RunJob(JobProgress& progress)
{
    m_bCompleted = 1;
    // An update deletes from its target, and every job writes into one of the two folders from
    // the other: folders inside one another would lose data or copy a tree into itself.
    if (FoldersOverlap(QFile::encodeName(m_strBackupFolder), QFile::encodeName(m_strDataFolder))) {
        m_strResult = OverlapText(m_kind, m_strBackupFolder, m_strDataFolder);
        m_bCompleted = 0;
        return m_bCompleted;
    }
    removeLeftovers();
    // Copy only committed data: a crash may have left a journal to roll back first.
    if (m_kind == JobKind::Restore)
        SettleDatabaseFile(m_strBackupFolder + QStringLiteral("/Velquist.db3"));
    else
        m_diary.settle();
    switch (m_kind) {
    case JobKind::NewBackup:
        createBackup(progress);
        break;
    case JobKind::UpdateBackup:
        updateBackup(progress);
        break;
    case JobKind::Restore:
        restore(progress);
        break;
    }
    // Without its database a backup is none, however much else it holds. A job that ran to its
    // end with other failures is complete all the same; what it skipped and what failed follow
    // its result.
    if (m_notes.vitalError())
        m_bCompleted = 0;
    const QString notes = NotesText(m_notes);
    if (!notes.isEmpty() && !m_strResult.isEmpty() && !m_strResult.endsWith(QLatin1Char('\n')))
        m_strResult += QLatin1Char('\n');
    m_strResult += notes;
    return m_bCompleted;
}

void BackupJob::removeLeftovers()
{
    // A killed job's temporary copies would otherwise travel with the next copy of the folder.
    // An update counts both trees before it walks them and removes them as it counts; the
    // other jobs count at most the backup.
    if (m_kind != JobKind::UpdateBackup)
        RemoveUnfinishedCopies(QFile::encodeName(m_strDataFolder));
    if (m_kind == JobKind::NewBackup || m_kind == JobKind::UpdateBackup)
        RemoveStagingLeftovers(m_strBackupFolder);
}

void BackupJob::createBackup(JobProgress& progress)
{
    progress.setStatusText(QStringLiteral("処理中です、 お待ちください"));
    progress.setAbortEnabled(false);
    // The copy is built under a temporary name beside the target and renamed to it only once
    // complete: the data folder itself is never renamed, even when its own folder was chosen
    // as the place for the backup, and no half-made backup ever carries the target's name.
    // One odd or unreadable file must not cost the user every backup: what can be copied is,
    // and the rest is named. Without the database, though, there is no backup.
    const QByteArray data = QFile::encodeName(m_strDataFolder);
    const QString staging = MakeStagingFolder(m_strBackupFolder);
    const QString copy = staging + QLatin1Char('/') + FileNameOf(m_strDataFolder);
    CopyNotes notes(data + kDatabaseName);
    const bool made = !staging.isEmpty() && CopyFolderInto(data, QFile::encodeName(staging), notes);
    m_notes.append(notes);
    const bool databaseLost = GetPathKindNoFollow(data + kDatabaseName) != 0 &&
                              GetPathKindNoFollow(QFile::encodeName(copy) + kDatabaseName) == 0;
    if (!made || databaseLost) {
        if (!staging.isEmpty())
            DeleteTree(QFile::encodeName(staging));
        m_strResult = QStringLiteral("コピー失敗\nデータ保存に失敗しました！　　");
        m_bCompleted = 0;
        return;
    }
    if (RenameWithoutReplacing(copy, m_strBackupFolder)) {
        rmdir(QFile::encodeName(staging).constData());
        m_strResult = QStringLiteral("新規生成いたしました。");
        m_bCompleted = 1;
    } else {
        DeleteTree(QFile::encodeName(staging));
        m_strResult = QStringLiteral("リネーム失敗\nデータ保存に失敗しました！　　");
        m_bCompleted = 0;
    }
}

void BackupJob::updateBackup(JobProgress& progress)
{
    // What the data folder lacks is deleted from the backup, so the data folder must be known
    // whole: a folder that cannot be listed (or a data folder that is gone) would look empty,
    // and its backup would be deleted with it. Then nothing is deleted, as rsync does after a
    // read error; the copy still takes what can be read.
    const QByteArray data = QFile::encodeName(m_strDataFolder);
    const QByteArray backup = QFile::encodeName(m_strBackupFolder);
    int dataFolders = 0;
    int dataFiles = 0;
    const bool dataKnown = CountTree(data, dataFolders, dataFiles, KeepUnlessUnfinishedCopy);

    const int backupTotal = CountEntries(backup);
    progress.setRange(backupTotal);
    WalkProgress pruning(progress, m_bAbort, backupTotal);
    if (dataKnown)
        PruneTree(backup.size(), backup, data, m_nDeletedFolders, m_nDeletedFiles, pruning);
    m_bCompleted = doneUnlessStopped();
    m_bStopped = m_bCompleted == 0;
    Clock::current().pause(500);

    const int dataTotal = dataFolders + dataFiles;
    progress.setRange(dataTotal);
    progress.setStatusText(QString());
    WalkProgress copying(progress, m_bAbort, dataTotal, backup + kDatabaseName);
    MirrorCopyTree(JobKind::UpdateBackup, data.size(), data, backup, m_nCopiedFolders,
                   m_nCopiedFiles, copying);
    m_bCompleted = doneUnlessStopped();
    m_bStopped = m_bCompleted == 0;
    Clock::current().pause(1000);

    m_notes.append(pruning.notes());
    m_notes.append(copying.notes());
    m_strResult = QStringLiteral(" コピー: フォルダ %1  　ファイル %2\n%3\n 削除:  フォルダ %4     "
                                 "ファイル %5")
                      .arg(m_nCopiedFolders)
                      .arg(m_nCopiedFiles)
                      .arg(kRuleLine)
                      .arg(m_nDeletedFolders)
                      .arg(m_nDeletedFiles);
    if (!dataKnown) {
        m_strResult += QStringLiteral("\nデータフォルダに読めないフォルダがあるため、"
                                      "削除は行いませんでした。");
    }
}

void BackupJob::restore(JobProgress& progress)
{
    const QByteArray data = QFile::encodeName(m_strDataFolder);
    const QByteArray backup = QFile::encodeName(m_strBackupFolder);
    const int total = CountEntries(backup);
    progress.setRange(total);
    WalkProgress copying(progress, m_bAbort, total);
    MirrorCopyTree(JobKind::Restore, backup.size(), backup, data, m_nCopiedFolders, m_nCopiedFiles,
                   copying);
    m_bCompleted = doneUnlessStopped();
    m_bStopped = m_bCompleted == 0;
    Clock::current().pause(1000);

    m_notes.append(copying.notes());
    // A stopped restore must not read as a finished one. The window shows the restored diary
    // at once: nothing asks for the program to be closed.
    const QString head = m_bStopped
                             ? QStringLiteral("復元を中止しました、最後まで復元されていません。\n")
                             : QStringLiteral("復元を完了致しました。\n");
    m_strResult = head + QStringLiteral("%1\n復元:　フォルダ %2　ファイル %3\n")
                             .arg(kRuleLine)
                             .arg(m_nCopiedFolders)
                             .arg(m_nCopiedFiles);
}

int BackupJob::CountEntries(const QByteArray& folder)
{
    int folders = 0;
    int files = 0;
    CountTree(folder, folders, files, KeepUnlessUnfinishedCopy);
    return folders + files;
}
