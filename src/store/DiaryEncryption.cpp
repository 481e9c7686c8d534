/*
 * Carries out the steps declared in DiaryEncryption.h. The diary's part and the settings part are
 * reported separately in EncryptionChange.
 */
#include "store/DiaryEncryption.h"

#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "store/Diary.h"

EncryptionChange TurnEncryptionOn(Diary& diary, ProfileFile& settings, const DiarySeal& seal)
{
    EncryptionChange change;
    change.diary = diary.encrypt(seal);
    // The verifier is removed only once the diary is sealed; a failed seal keeps the plain diary
    // and its verifier.
    if (change.diary.ok())
        change.settingsWritten = Settings::setWord(settings, QString());
    return change;
}

EncryptionChange TurnEncryptionOff(Diary& diary, ProfileFile& settings,
                                   const QString& loginPassword)
{
    EncryptionChange change;
    QString word;
    if (!loginPassword.isEmpty()) {
        const std::optional<QString> verifier = MakePasswordVerifier(loginPassword);
        // Nothing has been written yet, so the diary stays sealed and the failure is told as
        // NoMemory.
        if (!verifier) {
            change.diary.failure = SealFailure::NoMemory;
            return change;
        }
        word = *verifier;
    }
    change.settingsWritten = Settings::setWord(settings, word);
    if (!change.settingsWritten)
        return change;
    change.diary = diary.decrypt();
    // Still sealed: its password opens it, and no verifier is kept beside it.
    if (!change.diary.ok())
        Settings::setWord(settings, QString());
    return change;
}

bool ForgetLoginVerifier(const Diary& diary, ProfileFile& settings)
{
    // A plain diary keeps its verifier, and an empty verifier needs no write.
    if (!diary.isSealed() || Settings::word(settings).isEmpty())
        return true;
    return Settings::setWord(settings, QString());
}
