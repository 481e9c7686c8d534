#pragma once

#include "store/SealOutcome.h"

#include <QString>

// The words for an encrypted diary that does not open, one reason each: what the start-up, the
// command line, the settings dialog and a restore tell.
QString SealFailureText(SealFailure failure);

// The same for how an unlock, an encryption, a decryption or a new password ended: the sealed
// file's reason, the system's reason for a file that could not be read or written, or the
// database's error number. Empty when it ended well.
QString SealOutcomeText(const SealOutcome& outcome);

// A file at the diary's place that is neither an SQLite database nor a sealed diary.
QString NotADiaryFileText();
