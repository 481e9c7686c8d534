#pragma once

#include "files/ImportJoin.h"
#include "import/ImportedDiary.h"
#include "store/DiaryResult.h"

#include <QString>
#include <QStringList>

#include <functional>

class Diary;

// The steps of an import, in the order they run.
enum class ImportStep
{
    SafetyCopy,  // the diary as it is, kept beside the safety copies
    Attachments, // the attachments copied in, out of sight until the days are written
    Days,        // the days written, in one transaction
};

// Told the step and how far the whole import has come (`done` of `total`); false asks it to
// stop, which it does at once while nothing is written yet. The write of the days rolls back.
using ImportProgress = std::function<bool(ImportStep step, qsizetype done, qsizetype total)>;

// Why an import wrote nothing.
struct ImportFailure
{
    enum class Kind
    {
        NoPlaceToKeep,       // no safety copies' root, where the diary as it was would be kept
        SafetyCopyFailed,    // `path` the copy, `detail` why
        AttachmentNotCopied, // `path` the attachment (its source), `detail` why
        DiaryNotWritten,     // `error` why
    };
    Kind kind = Kind::DiaryNotWritten;
    QString path;
    QString detail;
    DiaryError error;
};

struct ImportOutcome
{
    enum class End
    {
        Done,
        Stopped, // asked to, before the days were written
        Failed,  // `failure` says why
    };
    End end = End::Failed;
    ImportFailure failure;
    // The diary as it was before the import: Velquist.db3 in a folder of its own under the
    // safety copies' root, which the restore takes back like a backup. Only when Done.
    QString keptAs;
    qsizetype newDays = 0;
    qsizetype joinedDays = 0;
    qsizetype skippedDays = 0;
    qsizetype sameDays = 0; // already held all the source's text: nothing written
    qsizetype attachmentsCopied = 0;
    qsizetype attachmentsKept = 0;  // a file of that name was in the day's folder, and stays
    QStringList attachmentProblems; // "path: reason", once the days were written
};

// Writes the days of `source` into `diary`, never over text a day holds (ImportChoice):
//   the diary as it is is copied and checked first (ImportOutcome::keptAs);
//   the attachments of the days to write are copied into a staging folder (ImportAttachments);
//   the days are written in one transaction, each decided against what it holds then;
//   the attachments are put into their days' folders, never replacing a file.
// Stopped, failed or killed before the transaction commits, the diary and its day folders are
// as they were, and the copy of the diary is dropped again.
class ImportJob
{
public:
    // The copy goes under `safetyRoot` (SafetyCopyRoot).
    ImportJob(Diary& diary, const ImportedDiary& source, QString safetyRoot, ImportChoice choice);

    ImportOutcome run(const ImportProgress& progress = {});

private:
    bool keepDiary(ImportOutcome& outcome);

    Diary& m_diary;
    const ImportedDiary& m_source;
    const QString m_safetyRoot;
    const ImportChoice m_choice;
};
