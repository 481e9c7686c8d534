// The day view of the main window: which day is shown, whether it may be edited, and the
// guard that asks before unsaved changes are left behind. The day's state is its DaySession;
// the widgets only show it and report the user's typing.
#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/TextFields.h"
#include "files/SafetyCopies.h"
#include "store/RecoveryCopy.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/CVelquistDlg.h"
#include "ui/main/DayFields.h"
#include "ui/main/DiaryCalendar.h"

#include <QApplication>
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

void tell(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Exclamation);
}

QString withCode(const QString& text, int code)
{
    return text + QStringLiteral("\nエラー番号： %1").arg(code);
}

// Only the first save of a day says anything when it succeeds.
void tellSaveOutcome(const DaySave& outcome)
{
    switch (outcome.kind) {
    case DaySave::Inserted:
        tell(QStringLiteral("新規登録しました。"));
        break;
    case DaySave::InsertFailed:
        tell(withCode(QStringLiteral("新規登録できません。"), outcome.code));
        break;
    case DaySave::UpdateFailed:
        tell(withCode(QStringLiteral("編集保存できません。"), outcome.code));
        break;
    case DaySave::NotLoaded:
        tell(withCode(QStringLiteral("フラグエラーで、保存処理できません。"), outcome.code));
        break;
    case DaySave::NothingToSave:
    case DaySave::Updated:
        break;
    }
}

} // namespace

void CVelquistDlg::ShowDay(std::optional<QDate> date)
{
    QDate shown = m_calendar->selectedDate();
    if (date) {
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(*date);
        shown = *date;
    }

    const DayKind kind = ClassifyDay(shown, CurrentDate());
    update(m_header.setDay(kind, DayHeaderText(kind, shown), fontMetrics()));
    // Past days always open read-only.
    m_day.open(MakeDateId(shown), kind == DayKind::Past ? EditMode::ReadOnly : EditMode::Editable);
    showDay();
    if (!m_day.wasRead())
        tellDayUnreadable();

    // A day picked with the calendar's keys leaves the keyboard there, so the arrows go on
    // moving the calendar; Enter then goes to the day's fields.
    if (!m_dayPickedByKeys || !m_calendar->isAncestorOf(QApplication::focusWidget()))
        focusDayFields();
    RefreshAttachmentButton();
}

void CVelquistDlg::focusDayFields()
{
    if (m_day.editMode() == EditMode::Editable) {
        m_fields->weather()->end(false);
        m_fields->weather()->setFocus();
    } else {
        m_fields->body()->setFocus();
    }
}

void CVelquistDlg::showDay()
{
    m_fields->show(m_day);
    m_editRadio->setChecked(m_day.editMode() == EditMode::Editable);
    m_readOnlyRadio->setChecked(m_day.editMode() == EditMode::ReadOnly);
    m_save->setEnabled(m_day.hasUnsavedChanges());
}

void CVelquistDlg::MarkFoundWords(const QStringList& words, const FieldChecks& searched)
{
    m_fields->markFoundWords(words, searched);
}

void CVelquistDlg::fieldEdited(DayField field)
{
    // Once the text is the user's own, marks of what the search found no longer fit it.
    m_fields->clearMarks();
    m_day.edit(field, m_fields->text(field));
    m_save->setEnabled(m_day.hasUnsavedChanges());
    // Typed back to what the diary holds, there is nothing left to keep.
    if (m_day.hasUnsavedChanges())
        m_recoveryTimer.start();
    else
        dropRecoveryCopy();
}

void CVelquistDlg::tellDayUnreadable()
{
    tell(withCode(QStringLiteral("%1 のデータを読み込めませんでした。\n"
                                 "上書きしないよう、この日は編集できないようにしています。\n"
                                 "「編集」を押すと、もう一度読み込みます。")
                      .arg(MessageDayText(ParseDateId(m_day.dateId()))),
                  m_day.loadError()));
}

void CVelquistDlg::retryReadingDay()
{
    m_day.reread();
    showDay();
    if (!m_day.wasRead())
        tellDayUnreadable();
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

QString CVelquistDlg::UnsavedChangesText() const
{
    const QDate shown = ParseDateId(m_day.dateId());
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
    const DaySave outcome = m_day.save();
    tellSaveOutcome(outcome);
    // Still changed after a failure: the Save button offers it again, and so will the prompt.
    m_save->setEnabled(m_day.hasUnsavedChanges());
    if (!outcome.saved())
        return false;
    if (outcome.kind == DaySave::NothingToSave)
        return true;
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
    // A copy is only ever kept of text that differs from the diary.
    if (!HasUnsavedChanges())
        return;
    QString error;
    if (SaveRecoveryCopy(AppDataFolder().recoveryFile(), m_day.unsavedCopy(), &error)) {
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
    // A copy that holds nothing the diary does not is of no use to anyone.
    DaySession stored(AppDataFolder().databaseFile());
    stored.open(kept->dateId, EditMode::Editable);
    if (stored.wasRead() && !stored.differsFrom(*kept)) {
        dropRecoveryCopy();
        return;
    }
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
    if (m_day.dateId() != kept->dateId || !m_day.wasRead())
        return; // the copy stays until the day can be shown and saved
    // Unsaved, as it was when the session ended: Save and every prompt offer it.
    m_day.takeRecovered(*kept);
    showDay();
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
        m_day.discard();
        dropRecoveryCopy();
        return true;
    default:
        return false;
    }
}

void CVelquistDlg::setEditMode(EditMode mode)
{
    m_day.setEditMode(mode);
    m_fields->setReadOnly(m_day.editMode() == EditMode::ReadOnly);
}
