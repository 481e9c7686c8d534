// Changes an encrypted diary over and over until it is killed, so that a test can stop it at any
// moment of a save, of turning encryption on and off, or of a change of password.
//   sealed_diary_child <data folder> save|encryption|password
// "ready" on standard output once the loop begins; every change is complete before the next.
#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "store/Diary.h"
#include "store/DiaryEncryption.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    SetKeyDerivationCost(KeyDerivationCost::Lowest);
    SetPasswordCost(PasswordCost::Lowest);
    const QString passwords[] = {QStringLiteral("鍵一"), QStringLiteral("鍵二")};
    const DataFolder folder = DataFolder::at(QFile::decodeName(argv[1]));
    const QByteArray what(argv[2]);
    Diary diary(folder, Diary::PatientBusyWaitMs);
    ProfileFile settings(folder.settingsFile());
    // A kill during a change of password leaves either password.
    if (diary.isLocked() && !diary.unlock(passwords[0]).ok() && !diary.unlock(passwords[1]).ok())
        return 3;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (quint64 round = 1;; ++round) {
        bool done = false;
        if (what == "save") {
            done = diary
                       .updateDay(QStringLiteral("2026/01/01"),
                                  {{QStringLiteral("Title"), QStringLiteral("保存 %1").arg(round)}})
                       .ok();
        } else if (what == "encryption") {
            if (diary.isSealed())
                done = TurnEncryptionOff(diary, settings, passwords[0]).ok();
            else if (const std::optional<DiarySeal> seal = DiarySeal::make(passwords[0]))
                done = TurnEncryptionOn(diary, settings, *seal).ok();
        } else if (what == "password") {
            done = diary.changePassword(passwords[round % 2]).ok();
        }
        if (!done)
            return 4;
    }
}
