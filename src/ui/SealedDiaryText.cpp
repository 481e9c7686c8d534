/*
 * Turns the outcome of sealed-diary operations into Japanese messages for the user, with one fixed
 * sentence for each sealing failure.
 */
#include "ui/SealedDiaryText.h"

#include "common/SystemErrorText.h"

QString SealFailureText(SealFailure failure)
{
    switch (failure) {
    // None has no message of its own and ends in the empty string, as any value outside the listed
    // cases does.
    case SealFailure::None:
        break;
    case SealFailure::WrongPassword:
        return QStringLiteral("パスワードが違います。");
    case SealFailure::Truncated:
        return QStringLiteral("暗号化した日記のファイルが途中で切れています（書き込みかコピーが"
                              "途中で終わっています）。");
    case SealFailure::Damaged:
        return QStringLiteral("暗号化した日記のファイルが壊れています（内容が書き換わって"
                              "います）。");
    case SealFailure::NewerVersion:
        return QStringLiteral("日記のファイルは、新しい版の Velquist で暗号化されています。"
                              "この版では開けません。");
    case SealFailure::NotSealed:
        return QStringLiteral("暗号化した日記のファイルではありません。");
    case SealFailure::NoMemory:
        return QStringLiteral("鍵を置くためのメモリを確保できませんでした。");
    }
    return QString();
}

QString SealOutcomeText(const SealOutcome& outcome)
{
    // The reasons are checked in order: a sealing failure comes before a file error, which comes
    // before a database code, and only the first that is set is told.
    if (outcome.failure != SealFailure::None)
        return SealFailureText(outcome.failure);
    if (outcome.fileError != 0)
        return QStringLiteral("日記のファイルを読み書きできませんでした：") +
               SystemErrorText(outcome.fileError);
    if (outcome.databaseCode != 0)
        return QStringLiteral("日記のデータベースを読めませんでした。エラー番号： %1")
            .arg(outcome.databaseCode);
    return QString();
}

QString NotADiaryFileText()
{
    return QStringLiteral("SQLite のデータベースでも、Velquist の暗号化した日記でもありません。");
}
