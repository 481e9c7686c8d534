#pragma once

#include "store/SealedDiary.h"

#include <QString>

// What start-up found at the database path, before any day is shown.
enum class DiaryDatabaseProblem
{
    None,
    FolderInTheWay,    // a folder carries the database's name
    NotAFile,          // a named pipe, socket or device does (SQLite would wait on a pipe or fail)
    CannotCreate,      // a missing or empty file could not be given its table (a full disk)
    CannotOpen,        // the file is there but does not open
    Busy,              // another process kept it locked for the whole wait
    NotADatabase,      // garbage, zeros, or a damaged database
    NoDiaryTable,      // a database without TBdiary
    MissingColumn,     // TBdiary lacks one of the diary's columns
    NotADiaryFile,     // neither an SQLite database nor a sealed diary
    SealedFileRefused, // a sealed diary whose header does not open (`sealFailure` says why)
};

struct DiaryDatabaseState
{
    DiaryDatabaseProblem problem = DiaryDatabaseProblem::None;
    int code = 0;          // the SQLite code behind the problem, 0 when there is none
    QString missingColumn; // for MissingColumn
    SealFailure sealFailure = SealFailure::None; // for SealedFileRefused
};

class SqliteConnection;

// The problem an SQLite code of a failed open or read stands for.
DiaryDatabaseState DiaryDatabaseProblemOf(int code);

// Checks that the database holds the diary's table with the diary's columns; nothing in it is
// changed.
DiaryDatabaseState CheckDiaryTable(const SqliteConnection& db);
