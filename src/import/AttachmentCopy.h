#pragma once

#include "import/ImportedDiary.h"

#include <QByteArray>
#include <QString>

// Copying an imported day's attachment into the day's attachment folder, for the writer of
// an import.

struct AttachmentCopy
{
    enum class End
    {
        Copied,
        AlreadyThere, // a file of that name is in the folder: it is kept as it is
        Failed,       // `reason` says why
    };
    End end = End::Failed;
    QString reason; // in Japanese
};

// Copies `attachment` into `folder` (which exists) under its name, for its owner only. The
// name must be one plain name; the bytes come from the file or from the archive entry, within
// the size a source file may have, and the copy appears only when complete. Nothing already
// in the folder is replaced.
AttachmentCopy CopyImportAttachment(const ImportAttachment& attachment, const QByteArray& folder);

// A name that stays one entry of the folder it is written into and counts as an attachment
// there: not empty, no "/", no NUL, not hidden (a name starting with ".").
bool IsPlainAttachmentName(const QString& name);
