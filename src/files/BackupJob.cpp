#include "files/BackupJob.h"

#include "common/Clock.h"
#include "files/DatabaseSettle.h"
#include "files/FolderCopy.h"
#include "files/FolderListing.h"
#include "files/MirrorCopy.h"
#include "files/PathParts.h"
#include "files/PruneTree.h"
#include "files/TreeCount.h"
#include "files/TreeDelete.h"
#include "files/WalkProgress.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kRuleLine(38, QLatin1Char('-'));

// A new, empty folder beside `target` to build it under; empty when none could be made.
QString MakeStagingFolder(const QString& target)
{
    const QString parent = ParentOf(target);
    if (!QDir().mkpath(parent))
        return {};
    QByteArray pattern =
        QFile::encodeName(parent + QStringLiteral("/.") + FileNameOf(target)) + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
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
    return GetEntryKind(target) == 0 && rename(source.constData(), target.constData()) == 0;
}

} // namespace

BackupJob::BackupJob(QString dataFolder, QString backupFolder, QChar job)
    : m_strDataFolder(std::move(dataFolder)), m_strBackupFolder(std::move(backupFolder)),
      m_chJob(job)
{
}

int BackupJob::RunJob(JobProgress& progress)
{
    m_bCompleted = 1;
    // Copy only committed data: a crash may have left a journal to roll back first.
    const QString& source = m_chJob == QLatin1Char('R') ? m_strBackupFolder : m_strDataFolder;
    SettleDatabase(source + QStringLiteral("/Velquist.db3"));
    if (m_chJob == QLatin1Char('D'))
        createBackup(progress);
    else if (m_chJob == QLatin1Char('B'))
        updateBackup(progress);
    else if (m_chJob == QLatin1Char('R'))
        restore(progress);
    if (m_nFailures > 0) {
        m_bCompleted = 0;
        if (!m_strResult.endsWith(QLatin1Char('\n')))
            m_strResult += QLatin1Char('\n');
        m_strResult += QStringLiteral("失敗： %1 件").arg(m_nFailures);
    }
    return m_bCompleted;
}

void BackupJob::createBackup(JobProgress& progress)
{
    progress.setStatusText(QStringLiteral("処理中です、 お待ちください"));
    progress.setAbortEnabled(false);
    // The copy is built under a temporary name beside the target and renamed to it only once
    // complete: the data folder itself is never renamed, even when its own folder was chosen
    // as the place for the backup, and no half-made backup ever carries the target's name.
    const QString staging = MakeStagingFolder(m_strBackupFolder);
    if (staging.isEmpty() ||
        !ShellCopyFolder(QFile::encodeName(m_strDataFolder), QFile::encodeName(staging))) {
        if (!staging.isEmpty())
            DeleteTree(QFile::encodeName(staging));
        m_strResult = QStringLiteral("コピー失敗\nデータ保存に失敗しました！　　");
        m_bCompleted = 0;
        return;
    }
    const QString copy = staging + QLatin1Char('/') + FileNameOf(m_strDataFolder);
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
    const QByteArray data = QFile::encodeName(m_strDataFolder);
    const QByteArray backup = QFile::encodeName(m_strBackupFolder);
    const int backupTotal = CountEntries(backup);
    progress.setRange(backupTotal);
    WalkProgress pruning(progress, m_bAbort, backupTotal);
    PruneTree(backup.size(), backup, data, m_nDeletedFolders, m_nDeletedFiles, pruning);
    m_bCompleted = doneUnlessStopped();
    Clock::current().pause(500);

    const int dataTotal = CountEntries(data);
    progress.setRange(dataTotal);
    progress.setStatusText(QString());
    WalkProgress copying(progress, m_bAbort, dataTotal);
    MirrorCopyTree(QLatin1Char('B'), data.size(), data, backup, m_nCopiedFolders, m_nCopiedFiles,
                   copying);
    m_bCompleted = doneUnlessStopped();
    Clock::current().pause(1000);

    m_nFailures = pruning.failures() + copying.failures();
    m_strResult = QStringLiteral(" コピー: フォルダ %1  　ファイル %2\n%3\n 削除:  フォルダ %4     "
                                 "ファイル %5")
                      .arg(m_nCopiedFolders)
                      .arg(m_nCopiedFiles)
                      .arg(kRuleLine)
                      .arg(m_nDeletedFolders)
                      .arg(m_nDeletedFiles);
}

void BackupJob::restore(JobProgress& progress)
{
    const QByteArray data = QFile::encodeName(m_strDataFolder);
    const QByteArray backup = QFile::encodeName(m_strBackupFolder);
    const int total = CountEntries(backup);
    progress.setRange(total);
    WalkProgress copying(progress, m_bAbort, total);
    MirrorCopyTree(QLatin1Char('R'), backup.size(), backup, data, m_nCopiedFolders, m_nCopiedFiles,
                   copying);
    m_bCompleted = doneUnlessStopped();
    Clock::current().pause(1000);

    m_nFailures = copying.failures();
    m_strResult =
        QStringLiteral("復元を完了致しました。\nソフトを一度、閉じるボタンで閉じて下さい、\n"
                       "保存の必要はありません。\n%1\n復元:　フォルダ %2　ファイル %3\n")
            .arg(kRuleLine)
            .arg(m_nCopiedFolders)
            .arg(m_nCopiedFiles);
}

int BackupJob::CountEntries(const QByteArray& folder)
{
    int folders = 0;
    int files = 0;
    CountTree(folder, folders, files);
    return folders + files;
}
