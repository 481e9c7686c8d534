// The day view of the main window: which day is shown, whether it may be edited, and the
// guard that asks before unsaved changes are left behind.
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/DateId.h"
#include "common/TextSplit.h"
#include "common/Weekday.h"
#include "files/SafetyCopies.h"
#include "store/DiaryTable.h"
#include "store/SaveEntry.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/CVelquistDlg.h"
#include "ui/main/DayFields.h"
#include "ui/main/DiaryCalendar.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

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

    m_entry.loadState = LoadEntry(AppDataFolder().databaseFile(), MakeDateId(shown), m_entry);
    if (m_entry.loadState == LoadStateRowFound)
        PushDay();

    if (m_editMode == Editable) {
        m_fields->weather()->end(false);
        m_fields->weather()->setFocus();
    } else {
        m_fields->body()->setFocus();
    }
    RefreshAttachmentButton();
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

MessageAnswer CVelquistDlg::AskToSave()
{
    const QDate shown = ParseDateId(m_entry.dateId);
    const QString text =
        QStringLiteral("%1年 %2月%3日 (%4) のデータは変更されてます、\n保存しますか？")
            .arg(shown.year())
            .arg(shown.month())
            .arg(shown.day(), 2, 10, QLatin1Char('0'))
            .arg(WeekdayNameOf(shown));
    return ShowMessage(text, QStringLiteral("Velquist"), MessageIcon::Question,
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
    if (m_safetyCopies)
        m_safetyCopies->afterSave();
    return true;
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
