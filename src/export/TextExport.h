#pragma once

#include "export/ExportProgress.h"
#include "store/DiaryEntry.h"

#include <QList>
#include <QString>

class QIODevice;

// A format that is text: what comes before the days, each day, and what comes after them.
class TextExport
{
public:
    virtual ~TextExport() = default;
    virtual QString head() const = 0;
    virtual QString day(const DiaryEntry& day) const = 0;
    virtual QString tail() const = 0;
};

enum class WriteEnd
{
    Done,
    Stopped,     // the progress answered false
    WriteFailed, // the device's errorString() says why
};

// Writes `format` over `days` to `device` as UTF-8, asking `progress` after every day.
WriteEnd WriteTextExport(const TextExport& format, const QList<DiaryEntry>& days, QIODevice& device,
                         const ExportProgress& progress);
