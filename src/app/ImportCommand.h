#pragma once

#include "app/CommandArguments.h"
#include "app/ExitCode.h"

class PasswordPrompt;
class QTextStream;

// Reads the diary the request names and, unless it is a dry run, writes its days into the data
// folder's diary (ImportJob), without windows. Prints the preview on `out`, then what was done;
// whatever stopped it goes to `err`, and it returns the exit code:
//   nothing is written when anything could not be read (ExitSourceUnreadable), when days the diary
//   already has text on are met without --join or --skip (ExitBadArguments), or while the
//   program's window has the same diary open (ExitDataUnusable);
//   the password of an encrypted diary, or the login password when one is set, is asked through
//   `prompt` (OpenDiaryForCommand).
// `documents` holds the usual data folder; `safetyRoot` is where the diary as it was is kept.
int RunImportCommand(const ImportRequest& request, const QString& documents,
                     const QString& safetyRoot, PasswordPrompt& prompt, QTextStream& out,
                     QTextStream& err);
