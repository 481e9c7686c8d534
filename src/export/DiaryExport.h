#pragma once

#include "common/LookSettings.h"
#include "export/ExportFormat.h"
#include "export/ExportProgress.h"
#include "store/DiaryEntry.h"

#include <QList>
#include <QString>

#include <functional>

// Where an export goes and what it needs to know besides the days. The paths may carry bytes
// that are not UTF-8 (PathBytes), as a command line gives them.
struct ExportTarget
{
    QString outputPath;
    QString dataFolder; // the attachment folders the HTML links to
    LookSettings look;  // HTML colours and fonts, PDF face and size
};

enum class ExportEnd
{
    Done,
    Cancelled,
    Failed,
};

struct ExportOutcome
{
    ExportEnd end = ExportEnd::Done;
    QString error; // why it failed, in Japanese (the system's reason where it gave one)
};

// Called before the export waits for a program to open the named pipe it writes to.
using ReaderWait = std::function<void()>;

// Writes `days` in `format` to the target's path. A new file or an existing regular one (also
// through a link) is replaced only once the new one is complete: a failed or cancelled export
// leaves whatever was there before. A character device or a named pipe is written into as a
// stream and stays what it is; a pipe that no program reads yet is waited for, after
// `waitingForReader`. A folder, socket or block device is refused. NUL characters are left
// out. PDF needs a QGuiApplication.
ExportOutcome ExportDiary(ExportFormat format, const QList<DiaryEntry>& days,
                          const ExportTarget& target, const ExportProgress& progress = {},
                          const ReaderWait& waitingForReader = {});

// The same into an open descriptor (standard output) as a stream; the target's path is not
// used, and HTML links are relative to the current folder.
ExportOutcome ExportDiaryToDescriptor(ExportFormat format, const QList<DiaryEntry>& days,
                                      const ExportTarget& target, int descriptor,
                                      const ExportProgress& progress = {});
