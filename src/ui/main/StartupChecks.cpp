#include "ui/main/StartupChecks.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "store/BackupReminder.h"
#include "store/Diary.h"
#include "store/ScheduleCheck.h"
#include "ui/DiaryFailure.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgShowSchedule.h"
#include "ui/main/MainWindow.h"

StartupChecks::StartupChecks(MainWindow& window) : m_window(window) {}

void StartupChecks::windowShown()
{
    if (m_posted)
        return;
    m_posted = true;
    // One after the other: the reminder must not come up while the notice is still open.
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduleNotice();
            backupReminder();
        },
        Qt::QueuedConnection);
}

void StartupChecks::scheduleNotice()
{
    // A diary that cannot be read is told, never shown as a schedule without entries.
    const std::optional<ScheduleNotice> notice =
        ReadOrTell(QStringLiteral("予定のお知らせを読み込めませんでした。"), [this] {
            return CheckSchedule(m_window.diary(), m_window.context().settings(),
                                 CurrentDateTime());
        });
    if (!notice || !notice->open)
        return;
    CDlgShowSchedule dialog(notice->rows, m_window.context(), m_window.widget());
    dialog.exec();
    if (!dialog.chosenDateId().isEmpty())
        m_window.GoToDay(dialog.chosenDateId());
}

void StartupChecks::backupReminder()
{
    const QDate today = CurrentDate();
    ProfileFile& profile = m_window.context().settings();
    const BackupReminderFacts facts = ReadBackupReminderFacts(m_window.diary(), profile);
    if (!ShouldRemindOfBackup(facts, today))
        return;
    // Once a day: noted before asking, whatever the answer.
    if (!RecordBackupReminder(profile, today))
        TellSettingsNotWritten(profile);
    if (ShowMessage(BackupReminderText(facts.lastBackup, today), ApplicationName(),
                    MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
        m_window.OnBackUp();
}
