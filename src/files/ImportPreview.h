#pragma once

#include "files/ImportJoin.h"
#include "import/ImportedDiary.h"
#include "store/DiaryResult.h"

#include <QDate>
#include <QList>

class Diary;

// What an import would do, shown before anything is written: the days read from the source
// against what the diary holds on them, and the days that lie outside the diary's years. The
// places that could not be read are the source's own (ImportedDiary).
struct ImportPreview
{
    qsizetype days = 0;         // the days read from the source
    qsizetype newDays = 0;      // the diary has no text on them: the source's goes in
    qsizetype daysWithText = 0; // the diary has text on them: joined or skipped, as chosen
    qsizetype sameDays = 0;     // of those, days that hold all the source's text already
    QDate first;                // the source's first and last day
    QDate last;
    int startYear = 0;            // the diary's first year; 0 when none is set
    QList<QDate> beforeStartYear; // days of the source before it
    QList<QDate> afterToday;      // days of the source after today (they show as the schedule)
    qsizetype attachments = 0;    // files to copy into the days' folders
    qsizetype attachmentsOfDaysWithText = 0; // of those, the ones a skip leaves out
};

// Reads what `diary` holds on the days of `source` and counts as above. `startYear` is the
// diary's first year (0 for none), `today` the clock's date.
DiaryRead<ImportPreview> PreviewImport(const Diary& diary, const ImportedDiary& source,
                                       int startYear, QDate today);

// The days of `source` and what the diary holds on each (nullopt: no row), read in one go.
// The texts are read as a listing gives them, NULL as empty.
DiaryRead<QList<std::optional<StoredTexts>>> StoredDaysOf(const Diary& diary,
                                                          const ImportedDiary& source);
