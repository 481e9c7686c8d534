#pragma once

#include "common/LookSettings.h"
#include "export/ExportFormat.h"
#include "export/ExportProgress.h"
#include "store/DiaryEntry.h"

#include <QList>
#include <QString>

// Where an export goes and what it needs to know besides the days.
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
    QString error; // why it failed
};

// Writes `days` in `format` to the target's file. The file is replaced only once it is
// complete: a failed or cancelled export leaves whatever was there before. PDF needs a
// QGuiApplication.
ExportOutcome ExportDiary(ExportFormat format, const QList<DiaryEntry>& days,
                          const ExportTarget& target, const ExportProgress& progress = {});
