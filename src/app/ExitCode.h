#pragma once

// The exit codes of the command line, one table for every command.
enum ExitCode
{
    ExitDone = 0,
    ExitBadArguments = 1, // a wrong command line, or a command refused as things stand
    ExitDataUnusable = 2, // the data folder or the database
    ExitWrongPassword = 3,
    ExitWriteFailed = 4,      // the export's file, the diary's file, or the import's write into it
    ExitSourceUnreadable = 5, // the diary to import, or parts of it, could not be read
};
