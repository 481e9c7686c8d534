#pragma once

// How a run of database calls ended: `ok` when it did all it was asked, else `code` is
// SQLite's result code of the call that failed, which a message shows as the error number.
struct DatabaseOutcome
{
    bool ok = false;
    int code = 0;

    // A read that stepped through every row, or a write that ran, ends with SQLite's "done";
    // any other code failed.
    static DatabaseOutcome ofLastStep(int lastCode);
};
