#include "files/RestoreJob.h"

#include "common/DataFolder.h"
#include "common/PathKind.h"
#include "files/DatabaseReplacement.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/UnfinishedJob.h"
#include "store/Diary.h"

#include <QFile>

std::optional<RestoreRefusal> CheckRestoreSource(const Diary& diary, const QString& backupFolder)
{
    const QString data = diary.folder().path();
    const QByteArray chosenPath = QFile::encodeName(backupFolder);
    const QByteArray dataPath = QFile::encodeName(data);
    if (backupFolder == data ||
        (IsSameOrInside(chosenPath, dataPath) && IsSameOrInside(dataPath, chosenPath)))
        return RestoreRefusal::DataFolderItself;
    // A folder inside the data folder, or one holding it, would copy the diary into itself.
    if (FoldersOverlap(chosenPath, dataPath))
        return RestoreRefusal::Overlapping;
    const QString backupDatabase = DataFolder::at(backupFolder).databaseFile();
    if (GetPathKind(backupDatabase) == 0)
        return RestoreRefusal::NoDatabase;
    // A smaller database is most likely an older one: restoring it would lose entries. Sealed
    // or not, the databases themselves are compared, not their files.
    if (diary.databaseSize() > DatabaseSizeOf(backupDatabase))
        return RestoreRefusal::SmallerDatabase;
    return std::nullopt;
}

RestoreJob::RestoreJob(Diary& diary, QString safetyRoot, QString backupFolder, bool settingsToo,
                       BackupPasswordQuestion askPassword)
    : m_diary(diary), m_safetyRoot(std::move(safetyRoot)), m_backupFolder(std::move(backupFolder)),
      m_settingsToo(settingsToo), m_askPassword(std::move(askPassword))
{
}

std::optional<RestoreFailure> RestoreJob::replaceDatabase()
{
    m_record = UnfinishedJobFile(m_safetyRoot);
    if (m_record.isEmpty())
        return RestoreFailure{RestoreFailure::Kind::NoPlaceToKeep, {}, {}};
    // A restore run again at start-up finds its record: a failure now leaves the data folder as
    // the first run left it, still to be told.
    const bool resumed = ReadUnfinishedJob(m_record).has_value();
    const QString data = m_diary.folder().path();
    QString error;
    if (!RecordUnfinishedJob(m_record, {JobKind::Restore, data, m_backupFolder, m_settingsToo},
                             &error))
        return RestoreFailure{RestoreFailure::Kind::RecordNotWritten, m_record, error};
    // The backup's database is copied and checked before anything in the data folder changes;
    // the live one is replaced only by a whole, sound copy, and is kept with the safety copies.
    m_formerSeal = m_diary.seal();
    DatabaseReplacement database(DataFolder::at(m_backupFolder).databaseFile(), m_diary,
                                 m_safetyRoot, m_askPassword);
    if (!database.stage()) {
        if (!resumed)
            ClearUnfinishedJob(m_record); // nothing changed
        return database.failure();
    }
    if (m_settingsToo) {
        if (std::optional<RestoreFailure> failure = copySettingsFiles())
            return failure; // what was copied stays, and so does the record
    }
    if (!database.putInPlace()) {
        if (!m_settingsToo && !resumed)
            ClearUnfinishedJob(m_record); // nothing changed
        return database.failure();
    }
    m_keptAs = database.keptAs();
    m_backupSeal = database.backupSeal();
    m_sealedByTheBackup = !m_formerSeal && m_diary.isSealed();
    return std::nullopt;
}

// The settings file and the search dialog's two files from the backup, each replacing the data
// folder's; a file the backup lacks is left as it is.
std::optional<RestoreFailure> RestoreJob::copySettingsFiles()
{
    const DataFolder backup = DataFolder::at(m_backupFolder);
    const DataFolder& data = m_diary.folder();
    for (const QString& name : {QStringLiteral("Velquist.ini"), QStringLiteral("searchCheck.sr"),
                                QStringLiteral("arCombo1.sr")}) {
        const QString source = backup.item(name);
        if (GetPathKind(source) == 0)
            continue;
        if (!CopyFileReplacing(QFile::encodeName(source), QFile::encodeName(data.item(name)),
                               CopyPermissions::Target))
            return RestoreFailure{RestoreFailure::Kind::SettingsNotCopied, data.item(name), {}};
    }
    return std::nullopt;
}

void RestoreJob::finish(bool walkCompleted)
{
    m_diary.settleSideFiles({m_formerSeal.get(), m_backupSeal.get()});
    if (walkCompleted)
        ClearUnfinishedJob(m_record);
}
