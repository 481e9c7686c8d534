#pragma once

#include "common/DataFolder.h"

#include <QString>

#include <optional>

class PasswordPrompt;
class QTextStream;

// The exit codes of the command line.
enum ExitCode
{
    ExitDone = 0,
    ExitBadArguments = 1,
    ExitDataUnusable = 2, // the data folder or the database
    ExitWrongPassword = 3,
    ExitWriteFailed = 4,      // the export's file, or the import's write into the diary
    ExitSourceUnreadable = 5, // the diary to import, or parts of it, could not be read
};

// What every command does before it touches the diary.

// The data folder a command works on: `given` (--data) or the usual one in `documents`; nullopt,
// told on `err`, when neither names one.
std::optional<DataFolder> CommandDataFolder(const QString& given, const QString& documents,
                                            QTextStream& err);

// ExitDone when `folder` is a folder holding a database file; else tells why on `err` and
// returns ExitDataUnusable. A named pipe at the database's name is refused, not opened.
int CheckCommandDatabase(const DataFolder& folder, QTextStream& err);

// ExitDone when no login password is set or `prompt` gave the right one; else tells why on `err`
// and returns ExitWrongPassword.
int CheckCommandPassword(const DataFolder& folder, PasswordPrompt& prompt, QTextStream& err);
