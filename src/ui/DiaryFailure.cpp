/*
 * Puts a failed diary call into words for the user and shows it. A busy diary gets a retry offer;
 * every other failure gets only the message.
 */
#include "ui/DiaryFailure.h"

#include "common/Messages.h"
#include "store/DatabaseErrorText.h"

QString DiaryFailureReason(const DiaryError& error)
{
    // Missing has a text of its own; every other failure is told by its SQLite code.
    if (error.failure == DiaryFailure::Missing)
        return QStringLiteral("日記のデータベースがありません");
    return DatabaseErrorText(error.code);
}

bool TellDiaryFailure(const QString& what, const DiaryError& error)
{
    // As a failed save is told: the number, then what it means.
    QString text = QStringLiteral("%1\nエラー番号： %2\n%3")
                       .arg(what)
                       .arg(error.code)
                       .arg(DiaryFailureReason(error));
    // Any failure other than Busy is shown without a retry and gives false.
    if (error.failure != DiaryFailure::Busy) {
        ShowMessage(text, ApplicationName(), MessageIcon::Exclamation);
        return false;
    }
    text += QStringLiteral("\n\nそのプログラムが日記を使い終えてから、「再試行」を押して下さい。");
    // True only when the user presses Retry.
    return ShowMessage(text, ApplicationName(), MessageIcon::Exclamation,
                       MessageButtons::RetryCancel) == MessageAnswer::Retry;
}
