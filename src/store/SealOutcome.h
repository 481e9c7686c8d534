#pragma once

#include "store/SealedDiary.h"

// How an unlock, an encryption, a decryption or a password change of the diary ended: done, or
// the one reason it did not, and then the diary's file is as it was.
struct SealOutcome
{
    SealFailure failure = SealFailure::None; // the sealed file did not open, or no locked memory
    int fileError = 0;                       // the system's error: the file was not read or written
    int databaseCode = 0;                    // SQLite's code: the database was not read or loaded

    bool ok() const { return failure == SealFailure::None && fileError == 0 && databaseCode == 0; }
};
