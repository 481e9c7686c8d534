/*
 * Copies the diary aside, stages the attachments, writes the days in one transaction and then
 * moves the staged files into their day folders. Each early return before the write goes through
 * endedUnwritten, which deletes the kept copy. The ImportAttachments object removes its staging
 * folder when run returns, so a stop leaves the data folder as it was. Progress counts one step
 * for the copy, one per staged file and one per day written. merge decides each day against what
 * it holds inside the transaction, not against the preview.
 */
#include "files/ImportJob.h"

#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Dates.h"
#include "files/ImportAttachments.h"
#include "files/ImportPreview.h"
#include "files/Paths.h"
#include "files/SafetyCopyFolders.h"
#include "files/TreeWalks.h"
#include "store/Diary.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <atomic>
#include <optional>

namespace {

ImportOutcome failed(ImportFailure failure)
{
    ImportOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

} // namespace

ImportJob::ImportJob(Diary& diary, const ImportedDiary& source, QString safetyRoot,
                     ImportChoice choice)
    : m_diary(diary), m_source(source), m_safetyRoot(std::move(safetyRoot)), m_choice(choice)
{
}

// The database as it is now, copied through SQLite (so a write in progress elsewhere is not
// half in it) and checked, into a folder of its own.
bool ImportJob::keepDiary(ImportOutcome& outcome)
{
    using Kind = ImportFailure::Kind;
    // An empty name means no folder could be made. Nothing exists yet, so there is nothing to
    // delete.
    const QString folder =
        MakeKeptDatabaseFolder(m_safetyRoot, CurrentDateTime(), KeptReason::Import);
    if (folder.isEmpty()) {
        outcome.failure = {Kind::SafetyCopyFailed,
                           m_safetyRoot,
                           QStringLiteral("保存先のフォルダを作れませんでした。"),
                           {}};
        return false;
    }
    const QString copy = DataFolder::at(folder).databaseFile();
    // copyTo takes a flag, and this one stays false for the whole copy.
    const std::atomic<bool> never{false};
    const OnlineDatabaseCopy::Outcome copied = m_diary.copyTo(copy, never);
    if (copied.end != OnlineDatabaseCopy::End::Copied)
        outcome.failure = {Kind::SafetyCopyFailed,
                           copy,
                           QStringLiteral("データベースをコピー出来ませんでした。エラー番号： %1")
                               .arg(copied.code),
                           {}};
    else if (!m_diary.isSoundCopy(copy))
        outcome.failure = {Kind::SafetyCopyFailed,
                           copy,
                           QStringLiteral("コピーしたデータベースが検査を通りませんでした。"),
                           {}};
    else {
        outcome.keptAs = copy;
        return true;
    }
    // Removes the whole folder made above, so a copy that failed or did not pass the check is not
    // left where the restore would take it as a kept diary.
    DeleteTree(QFile::encodeName(folder));
    return false;
}

ImportOutcome ImportJob::run(const ImportProgress& progress)
{
    using Kind = ImportFailure::Kind;
    const QString dataFolder = m_diary.folder().path();
    // This runs before anything else, even when the import then fails for lack of a safety root.
    ImportAttachments::RemoveLeftovers(dataFolder);
    if (m_safetyRoot.isEmpty())
        return failed({Kind::NoPlaceToKeep, {}, {}, {}});
    // A source with no format gets an empty separator line for every body join.
    const QString separator = m_source.format ? ImportSeparatorLine(*m_source.format) : QString();

    // The days whose attachments go in: all of them, except days a skip leaves as they are.
    QList<const ImportedDay*> attached;
    qsizetype attachmentCount = 0;
    std::optional<QList<std::optional<StoredTexts>>> stored;
    for (qsizetype i = 0; i < m_source.days.size(); ++i) {
        const ImportedDay& day = m_source.days[i];
        if (day.attachments.isEmpty())
            continue;
        // The stored rows are read lazily, and only once. This happens only under Skip, and only
        // when a day with attachments turns up. Under Join, stored stays nullopt, so every day
        // with attachments is staged.
        if (m_choice == ImportChoice::Skip && !stored) {
            const DiaryRead<QList<std::optional<StoredTexts>>> read =
                StoredDaysOf(m_diary, m_source);
            if (!read.ok())
                return failed({Kind::DiaryNotWritten, {}, {}, read.error()});
            stored = read.value();
        }
        // StoredDaysOf returns one entry per source day, in source order, so index i lines up with
        // day i.
        if (stored &&
            StandingOf(stored->at(i), TextsOfImportedDay(day), separator) != ImportStanding::New)
            continue;
        attached.append(&day);
        attachmentCount += day.attachments.size();
    }

    // For example, 3 days of which two carry 4 files in all give total = 1 + 4 + 3 = 8. done
    // reaches 1 after the copy and 5 after staging. The writes then move it from 5 to 8.
    const qsizetype total = 1 + attachmentCount + m_source.days.size();
    qsizetype done = 0;
    // With no progress callback, the import never stops.
    const auto goOn = [&](ImportStep step) { return !progress || progress(step, done, total); };

    ImportOutcome outcome;
    // From here on, an import that ends without its days written drops the copy it made.
    const auto endedUnwritten = [&outcome](ImportOutcome::End end) {
        if (!outcome.keptAs.isEmpty())
            DeleteTree(QFile::encodeName(ParentOf(outcome.keptAs)));
        ImportOutcome unwritten;
        unwritten.end = end;
        unwritten.failure = outcome.failure;
        return unwritten;
    };
    if (!goOn(ImportStep::SafetyCopy))
        return endedUnwritten(ImportOutcome::End::Stopped);
    if (!keepDiary(outcome))
        return endedUnwritten(ImportOutcome::End::Failed);
    ++done;

    // The staging folder lives only as long as this object. Every return below drops whatever is
    // still staged, including files of days not put in place.
    ImportAttachments attachments(dataFolder);
    for (const ImportedDay* day : attached) {
        for (const ImportAttachment& attachment : day->attachments) {
            if (!goOn(ImportStep::Attachments))
                return endedUnwritten(ImportOutcome::End::Stopped);
            QString reason;
            // One attachment that cannot be staged fails the whole import before any day is
            // written.
            if (!attachments.stage(day->date, attachment, &reason)) {
                // An archive member is named after its archive: sourcePath "a.zip" with entry
                // "p/1.jpg" gives "a.zip/p/1.jpg".
                const QByteArray source =
                    attachment.archiveEntry.isEmpty()
                        ? attachment.sourcePath
                        : attachment.sourcePath + '/' + attachment.archiveEntry;
                outcome.failure = {
                    Kind::AttachmentNotCopied, QFile::decodeName(source), reason, {}};
                return endedUnwritten(ImportOutcome::End::Failed);
            }
            ++done;
        }
    }

    QStringList dateIds;
    // merge receives only a date id, and this map turns it back into its source day.
    QHash<QString, const ImportedDay*> days;
    dateIds.reserve(m_source.days.size());
    for (const ImportedDay& day : m_source.days) {
        dateIds.append(MakeDateId(day.date));
        days.insert(dateIds.last(), &day);
    }
    QSet<QDate> attachedDays; // the days written, or joined to no effect, whose files go in
    // writeImport calls this for each date id with the row as it stands inside the transaction.
    // The counters are raised here. Returning nullopt from ImportedDayTexts leaves that row
    // unwritten.
    const auto merge = [&](const QString& dateId, const std::optional<StoredTexts>& texts) {
        const ImportedDay& day = *days.value(dateId);
        const StoredTexts imported = TextsOfImportedDay(day);
        switch (StandingOf(texts, imported, separator)) {
        case ImportStanding::New:
            ++outcome.newDays;
            attachedDays.insert(day.date);
            break;
        case ImportStanding::WithText:
            if (m_choice == ImportChoice::Join) {
                ++outcome.joinedDays;
                attachedDays.insert(day.date);
            } else {
                ++outcome.skippedDays;
            }
            break;
        case ImportStanding::Same:
            ++outcome.sameDays;
            if (m_choice == ImportChoice::Join)
                attachedDays.insert(day.date); // its attachments may still be missing
            break;
        }
        return ImportedDayTexts(texts, imported, m_choice, separator);
    };
    // daysDone counts from zero within the write, so it is offset by the steps already done.
    const qsizetype daysStart = done;
    const DiaryRead<ImportWritten> write =
        m_diary.writeImport(dateIds, merge, [&](qsizetype daysDone) {
            done = daysStart + daysDone;
            return goOn(ImportStep::Days);
        });
    if (!write.ok()) {
        outcome.failure = {Kind::DiaryNotWritten, {}, {}, write.error()};
        return endedUnwritten(ImportOutcome::End::Failed);
    }
    if (write.value().stopped)
        return endedUnwritten(ImportOutcome::End::Stopped);

    // Only days in attachedDays receive files. Problems placing them are reported, but the import
    // still ends Done because the days are already written.
    const ImportAttachments::Placed placed = attachments.putInPlace(attachedDays);
    outcome.attachmentsCopied = placed.moved;
    outcome.attachmentsKept = placed.kept;
    outcome.attachmentProblems = placed.problems;
    outcome.end = ImportOutcome::End::Done;
    return outcome;
}
