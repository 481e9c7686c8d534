#include "files/DatabaseReplacement.h"

#include "common/Clock.h"
#include "common/PathKind.h"
#include "files/FileCopy.h"
#include "files/PathParts.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseSettle.h"

#include <QFile>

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

DatabaseReplacement::DatabaseReplacement(QString backupDatabase, QString liveDatabase)
    : m_backupDatabase(std::move(backupDatabase)), m_liveDatabase(std::move(liveDatabase)),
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
    if (!CopyFileReplacing(QFile::encodeName(m_backupDatabase), QFile::encodeName(m_staged))) {
        m_failure = QStringLiteral("バックアップのデータベースをコピー出来ませんでした、\n"
                                   "復元処理を中止します！\n%1")
                        .arg(m_backupDatabase);
        return false;
    }
    if (!IsSoundDiaryDatabase(m_staged)) {
        m_failure =
            QStringLiteral("バックアップのデータベースが壊れているか、日記のデータベースでは"
                           "ありません、\n復元処理を中止します！\n%1")
                .arg(m_backupDatabase);
        return false;
    }
    return true;
}

bool DatabaseReplacement::putInPlace()
{
    if (!keepLiveDatabase() || !RenameEntry(m_staged, m_liveDatabase)) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("データベースを置き換えられませんでした、\n"
                                       "復元処理を中止します！\n%1")
                            .arg(m_liveDatabase);
        return false;
    }
    m_placed = true;
    return true;
}

bool DatabaseReplacement::keepLiveDatabase()
{
    if (GetPathKind(m_liveDatabase) == 0)
        return true; // nothing to keep
    // A hot journal left by a crash belongs to the live file: roll it back now, while it still
    // sits beside the file it was written for.
    SettleDatabase(m_liveDatabase);
    const QString stamp = CurrentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = m_liveDatabase + QStringLiteral(".before-restore-") + stamp;
    for (int attempt = 1; attempt < 100 && m_keptAs.isEmpty(); ++attempt) {
        const QString name =
            attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        // A second name for the same file: nothing is copied, and the live name stays whole.
        if (link(QFile::encodeName(m_liveDatabase).constData(),
                 QFile::encodeName(name).constData()) == 0) {
            m_keptAs = name;
        } else if (errno != EEXIST) {
            // No hard links on this file system: a copy keeps it just as well.
            if (GetPathKind(name) == 0 &&
                CopyFileReplacing(QFile::encodeName(m_liveDatabase), QFile::encodeName(name)))
                m_keptAs = name;
            else
                break;
        }
    }
    if (m_keptAs.isEmpty()) {
        m_failure = QStringLiteral("現在のデータベースを残せませんでした、\n"
                                   "復元処理を中止します！\n%1")
                        .arg(m_liveDatabase);
        return false;
    }
    // A journal the settling could not roll back (the live file is damaged) goes with the file
    // it belongs to; left here it would be rolled onto the restored database at its first use.
    const QString journal = m_liveDatabase + kJournalSuffix;
    if (GetPathKind(journal) != 0 && !RenameEntry(journal, m_keptAs + kJournalSuffix)) {
        m_failure = QStringLiteral("現在のデータベースのジャーナルを移せませんでした、\n"
                                   "復元処理を中止します！\n%1")
                        .arg(journal);
        unlink(QFile::encodeName(m_keptAs).constData());
        m_keptAs.clear();
        return false;
    }
    return true;
}

qint64 ReadableFileSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}
