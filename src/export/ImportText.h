#pragma once

#include "files/ImportJob.h"
#include "files/ImportPreview.h"
#include "import/ImportedDiary.h"

#include <QString>
#include <QStringList>

// What an import says, in the window and on the command line alike.

// The preview, a line each: the format, the days and how they stand against the diary, the
// attachments, the days outside the diary's years (named), what could not be read and what the
// reader has to say (each with its file and place). The days with text are counted without
// saying what happens to them: the window and the command line ask that each their own way.
QStringList ImportPreviewLines(const ImportedDiary& source, const ImportPreview& preview);

// The places that could not be read, under a heading; empty when there are none.
QStringList UnreadableLines(const ImportedDiary& source);

// What an import that was done did, and where the diary as it was is kept.
QString ImportDoneText(const ImportOutcome& outcome);

// Why an import wrote nothing, ending in "日記は変わっていません。".
QString ImportFailureText(const ImportFailure& failure);

// The line that says a stopped import wrote nothing.
QString ImportStoppedText();
