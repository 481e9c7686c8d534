// The day view of the main window: which day is shown, whether it may be edited, and the
// guard that asks before unsaved changes are left behind.
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/DateId.h"
#include "common/Messages.h"
#include "common/TextSplit.h"
#include "common/Weekday.h"
#include "files/SafetyCopies.h"
#include "store/DiaryTable.h"
#include "store/RecoveryCopy.h"
#include "store/SaveEntry.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/CVelquistDlg.h"
#include "ui/main/DayFields.h"
#include "ui/main/DiaryCalendar.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// How the messages about one day name it: "2026年 12月06日 (日)".
QString MessageDayText(QDate day)
{
    return QStringLiteral("%1年 %2月%3日 (%4)")
        .arg(day.year())
        .arg(day.month())
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(WeekdayNameOf(day));
}

} // namespace

void CVelquistDlg::ShowDay(std::optional<QDate> date)
{
    m_save->setEnabled(false);
    QDate shown = m_calendar->selectedDate();
    if (date) {
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(*date);
        shown = *date;
    }

    const DayKind kind = ClassifyDay(shown, CurrentDate());
    // Past days always open read-only.
    m_editMode = kind == DayKind::Past ? ReadOnly : Editable;
    update(m_header.setDay(kind, DayHeaderText(kind, shown), fontMetrics()));

    m_entry.weather.clear();
    m_entry.title.clear();
    m_entry.diary.clear();
    m_entry.free.clear();
    m_entry.feel.clear();
    PushDay();
    ClearModified();
    m_fields->setReadOnly(m_editMode == ReadOnly);

    readShownDay();

    if (m_editMode == Editable) {
        m_fields->weather()->end(false);
        m_fields->weather()->setFocus();
    } else {
        m_fields->body()->setFocus();
    }
    RefreshAttachmentButton();
}

void CVelquistDlg::readShownDay()
{
    const QDate shown = m_calendar->selectedDate();
    m_entry.loadState = LoadEntry(AppDataFolder().databaseFile(), MakeDateId(shown), m_entry);
    if (m_entry.loadState == LoadStateRowFound)
        m_fields->push(m_entry);
    if (dayWasRead())
        return;
    m_editMode = ReadOnly;
    PushDay();
    m_fields->setReadOnly(true);
    ShowMessage(QStringLiteral("%1 のデータを読み込めませんでした。\n"
                               "上書きしないよう、この日は編集できないようにしています。\n"
                               "「編集」を押すと、もう一度読み込みます。\nエラー番号： %2")
                    .arg(MessageDayText(shown))
                    .arg(m_entry.loadState),
                ApplicationName(), MessageIcon::Exclamation);
}

bool CVelquistDlg::dayWasRead() const
{
    return m_entry.loadState == LoadStateRowFound || m_entry.loadState == LoadStateNoRow;
}

void CVelquistDlg::retryReadingDay()
{
    readShownDay();
    if (dayWasRead())
        setEditMode(Editable);
}

void CVelquistDlg::GoToDay(const QString& dateId)
{
    if (SplitAtSlash(dateId).size() != 3)
        return; // a DateID has exactly three parts
    const QDate date = ParseDateId(dateId);
    if (!date.isValid() || !SettleUnsavedChanges())
        return;
    ShowDay(date);
}

bool CVelquistDlg::HasUnsavedChanges()
{
    PullDay();
    if (m_save->isEnabled())
        m_changed = true;
    return m_fields->anyModified() || m_changed;
}

void CVelquistDlg::ClearModified()
{
    m_fields->clearModified();
    m_changed = false;
}

QString CVelquistDlg::UnsavedChangesText() const
{
    const QDate shown = ParseDateId(m_entry.dateId);
    return QStringLiteral("%1 のデータは変更されてます、\n保存しますか？")
        .arg(MessageDayText(shown));
}

MessageAnswer CVelquistDlg::AskToSave()
{
    return ShowMessage(UnsavedChangesText(), ApplicationName(), MessageIcon::Question,
                       MessageButtons::YesNoCancel);
}

bool CVelquistDlg::SaveShownDay()
{
    PullDay();
    if (!SaveEntry(AppDataFolder().databaseFile(), m_entry)) {
        // Still changed: the Save button offers it again, and so will the next prompt.
        m_save->setEnabled(true);
        return false;
    }
    ClearModified();
    m_calendar->diaryChanged();
    dropRecoveryCopy();
    if (m_safetyCopies)
        m_safetyCopies->afterSave();
    return true;
}

bool CVelquistDlg::safetyCopyRunning() const
{
    return m_safetyCopies && m_safetyCopies->running();
}

void CVelquistDlg::KeepUnsavedText()
{
    m_recoveryTimer.stop();
    if (!HasUnsavedChanges())
        return;
    QString error;
    if (SaveRecoveryCopy(AppDataFolder().recoveryFile(), m_entry, &error)) {
        m_recoveryFailureShown = false;
        return;
    }
    if (m_recoveryFailureShown)
        return;
    m_recoveryFailureShown = true;
    ShowMessage(QStringLiteral("入力中の内容の控えを保存できません。\n%1\n%2\n"
                               "早めに「保存」して下さい。")
                    .arg(AppDataFolder().recoveryFile(), error),
                ApplicationName(), MessageIcon::Exclamation);
}

void CVelquistDlg::dropRecoveryCopy()
{
    m_recoveryTimer.stop();
    RemoveRecoveryCopy(AppDataFolder().recoveryFile());
}

void CVelquistDlg::offerRecoveredDay()
{
    const std::optional<DiaryEntry> kept = LoadRecoveryCopy(AppDataFolder().recoveryFile());
    if (!kept)
        return;
    const QDate day = ParseDateId(kept->dateId);
    const MessageAnswer answer =
        ShowMessage(QStringLiteral("前回、保存されないまま終了した入力内容が残っています。\n"
                                   "%1 の内容を復元しますか？\n\n"
                                   "「いいえ」を選ぶと、この内容は破棄されます。")
                        .arg(MessageDayText(day)),
                    ApplicationName(), MessageIcon::Question, MessageButtons::YesNo);
    if (answer == MessageAnswer::No) {
        dropRecoveryCopy();
        return;
    }
    // Anything but a clear answer (the session ending meanwhile) keeps the copy for next time.
    if (answer != MessageAnswer::Yes)
        return;
    GoToDay(kept->dateId);
    if (m_entry.dateId != kept->dateId || !dayWasRead())
        return; // the copy stays until the day can be shown and saved
    m_entry.title = kept->title;
    m_entry.diary = kept->diary;
    m_entry.weather = kept->weather;
    m_entry.free = kept->free;
    m_entry.feel = kept->feel;
    m_editMode = Editable;
    PushDay();
    m_fields->setReadOnly(false);
    // Unsaved, as it was when the session ended: Save and every prompt offer it.
    m_changed = true;
    m_save->setEnabled(true);
}

void CVelquistDlg::SaveCommand()
{
    m_save->setEnabled(false);
    if (HasUnsavedChanges())
        SaveShownDay();
}

bool CVelquistDlg::SettleUnsavedChanges()
{
    if (!HasUnsavedChanges())
        return true;
    switch (AskToSave()) {
    case MessageAnswer::Yes:
        return SaveShownDay();
    case MessageAnswer::No:
        dropRecoveryCopy();
        return true;
    default:
        return false;
    }
}

void CVelquistDlg::PullDay()
{
    m_fields->pull(m_entry);
    m_editMode = m_readOnlyRadio->isChecked() ? ReadOnly : Editable;
}

void CVelquistDlg::PushDay()
{
    m_fields->push(m_entry);
    m_editRadio->setChecked(m_editMode == Editable);
    m_readOnlyRadio->setChecked(m_editMode == ReadOnly);
}

void CVelquistDlg::setEditMode(EditMode mode)
{
    m_editMode = mode;
    m_fields->setReadOnly(mode == ReadOnly);
}
