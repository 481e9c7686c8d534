#pragma once

#include "store/SealOutcome.h"

#include <QString>

class Diary;
class ProfileFile;

// Turning encryption on and off for a data folder together with its login. While the diary is
// encrypted its password opens it and the settings file keeps no verifier (someone after the
// diary would try the cheaper of two). The steps are ordered so that a crash between any two
// leaves a diary that opens with the old state or with the new one, never without a password:
//   on:  the diary sealed, then the settings' verifier removed;
//   off: the verifier of the login password to come written, then the diary plain.

struct EncryptionChange
{
    SealOutcome diary;           // how the diary's part ended
    bool settingsWritten = true; // false: the settings file could not be written
    bool ok() const { return diary.ok() && settingsWritten; }
};

// Seals the plain diary under `seal`, then removes the login verifier. A settings file that
// cannot be written leaves the diary sealed all the same (it opens with the password; the
// verifier is removed at the next unlock).
EncryptionChange TurnEncryptionOn(Diary& diary, ProfileFile& settings, const DiarySeal& seal);

// Writes the verifier of `loginPassword` (none when empty), then the unlocked diary plain. When
// the verifier cannot be written, the diary stays sealed.
EncryptionChange TurnEncryptionOff(Diary& diary, ProfileFile& settings,
                                   const QString& loginPassword);

// Removes a verifier left beside an unlocked sealed diary (by a crash while encryption was
// turned on, or by restored settings); true when there is none afterwards.
bool ForgetLoginVerifier(const Diary& diary, ProfileFile& settings);
