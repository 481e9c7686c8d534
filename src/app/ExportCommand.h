#pragma once

#include "app/CommandArguments.h"
#include "app/CommandDiary.h"

class PasswordPrompt;
class QTextStream;

// Writes the days the request names from the data folder's database to its output file (or
// standard output), without windows: the database is opened read-only, an output inside the
// data folder is refused, and the login password, when one is set, is asked through `prompt`.
// Prints one summary line (days and 文字数) on `out`, or on `err` when the diary went to
// standard output, or the reason it stopped on `err`, and returns the exit code. `documents` is the
// Documents folder that holds the usual data folder, used when the request names none.
int RunExportCommand(const ExportRequest& request, const QString& documents, PasswordPrompt& prompt,
                     QTextStream& out, QTextStream& err);
