// The day view of the main window: which day is shown, whether it may be edited, and the
// guard that asks before unsaved changes are left behind.
#include "ui/main/DayView.h"

#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "files/SafetyCopies.h"
#include "res/Template102.h"
#include "store/DatabaseErrorText.h"
#include "store/Diary.h"
#include "store/RecoveryCopy.h"
#include "ui/DialogBuilder.h"
#include "ui/DiaryFailure.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/BodyCharacterCount.h"
#include "ui/main/DayFields.h"
#include "ui/main/MainWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

int recoveryDelay = DayView::DefaultRecoveryDelayMs;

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

// A number alone does not tell a full disk from a busy database.
QString withCodeAndReason(const QString& text, int code)
{
    return withCode(text, code) + QLatin1Char('\n') + DatabaseErrorText(code);
}

// Only the first save of a day says anything when it succeeds.
void tellSaveOutcome(const DaySave& outcome)
{
    switch (outcome.kind) {
    case DaySave::Inserted:
        tell(QStringLiteral("新規登録しました。"));
        break;
    case DaySave::InsertFailed:
        tell(withCodeAndReason(QStringLiteral("新規登録できません。"), outcome.code));
        break;
    case DaySave::UpdateFailed:
        tell(withCodeAndReason(QStringLiteral("編集保存できません。"), outcome.code));
        break;
    case DaySave::NotLoaded:
        tell(withCodeAndReason(QStringLiteral("フラグエラーで、保存処理できません。"),
                               outcome.code));
        break;
    case DaySave::NothingToSave:
    case DaySave::Updated:
        break;
    }
}

} // namespace

int DayView::recoveryDelayMs()
{
    return recoveryDelay;
}

void DayView::setRecoveryDelayMs(int ms)
{
    recoveryDelay = ms;
}

DayView::DayView(MainWindow& window, const MainColours& colours)
    : m_window(window), m_day(window.diary())
{
    m_save = FindControl<QPushButton>(window.widget(), MainId::Save);
    m_editRadio = FindControl<QRadioButton>(window.widget(), MainId::EditRadio);
    m_readOnlyRadio = FindControl<QRadioButton>(window.widget(), MainId::ReadOnlyRadio);
    m_fields = std::make_unique<DayFields>(window.widget(), colours);
    // What the user types goes to the day's editing at once.
    for (DayField field : AllDayFields) {
        QWidget* widget = m_fields->widget(field);
        const auto edited = [this, field] { fieldEdited(field); };
        if (auto* line = qobject_cast<CMyEditDiary*>(widget))
            connect(line, &CMyEditDiary::changedByUser, this, edited);
        else
            connect(qobject_cast<CMyEditDiaryBody*>(widget), &CMyEditDiaryBody::changedByUser, this,
                    edited);
    }
    new BodyCharacterCount(m_fields->body(),
                           FindControl<QLabel>(window.widget(), MainId::CharacterCount), this);

    connect(m_editRadio, &QAbstractButton::pressed, this,
            [this] { setEditMode(EditMode::Editable); });
    // A day that could not be read is read again before it may be edited.
    connect(m_editRadio, &QAbstractButton::clicked, this, [this] {
        if (!m_day.wasRead())
            retryReadingDay();
    });
    connect(m_readOnlyRadio, &QAbstractButton::pressed, this,
            [this] { setEditMode(EditMode::ReadOnly); });
    connect(m_save, &QPushButton::clicked, this, &DayView::saveCommand);

    const QList<QLabel*> plainLabels =
        window.widget()->findChildren<QLabel*>(ControlName(NoControlId));
    for (QLabel* label : plainLabels) {
        if (label->text() == QStringLiteral("天候"))
            m_header.setRightLimit(label->x());
    }

    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(recoveryDelay);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &DayView::keepUnsavedText);
    connect(&window.diary(), &Diary::replaced, this, &DayView::followDiary);
    connect(&window.diary(), &Diary::dayChanged, this, [this](const QString& dateId) {
        if (!m_saving && dateId == m_day.dateId())
            followDiary();
    });
    connect(&window.diary(), &Diary::daysChanged, this, [this](const QStringList& dateIds) {
        if (dateIds.contains(m_day.dateId()))
            followDiary();
    });
    // Once the window runs, so that the question comes up over it.
    QMetaObject::invokeMethod(this, &DayView::offerRecoveredDay, Qt::QueuedConnection);
    if (!window.context().safetyRoot().isEmpty()) {
        m_safetyCopies =
            std::make_unique<SafetyCopies>(window.diary(), window.context().safetyRoot());
        connect(m_safetyCopies.get(), &SafetyCopies::failedToCopy, this,
                [this](const QString& failure) {
                    ShowMessage(QStringLiteral("本日の安全コピーを取れませんでした。\n"
                                               "日記のデータには手を加えていません。\n\n%1\n\n"
                                               "安全コピーの保存先：\n%2")
                                    .arg(failure, m_safetyCopies->root()),
                                ApplicationName(), MessageIcon::Warning);
                });
    }
}

DayView::~DayView() = default;

void DayView::open(QDate day)
{
    const DayKind kind = ClassifyDay(day, CurrentDate());
    m_window.widget()->update(
        m_header.setDay(kind, DayHeaderText(kind, day), m_window.widget()->fontMetrics()));
    // Past days always open read-only.
    m_day.open(MakeDateId(day), kind == DayKind::Past ? EditMode::ReadOnly : EditMode::Editable);
    showDay();
    if (!m_day.wasRead())
        tellDayUnreadable();
}

void DayView::paintHeader(QPainter& painter, const QFont& headerFont) const
{
    m_header.paint(painter, headerFont);
}

void DayView::showColours()
{
    m_fields->showColours();
}

void DayView::focusFields()
{
    if (m_day.editMode() == EditMode::Editable) {
        m_fields->weather()->end(false);
        m_fields->weather()->setFocus();
    } else {
        m_fields->body()->setFocus();
    }
}

void DayView::showDay()
{
    m_fields->show(m_day);
    m_editRadio->setChecked(m_day.editMode() == EditMode::Editable);
    m_readOnlyRadio->setChecked(m_day.editMode() == EditMode::ReadOnly);
    m_save->setEnabled(m_day.hasUnsavedChanges());
}

void DayView::markFoundWords(const QStringList& words, const FieldChecks& searched)
{
    m_fields->markFoundWords(words, searched);
}

void DayView::fieldEdited(DayField field)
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

void DayView::tellDayUnreadable()
{
    ++m_unreadableTold; // before the message, which may run events meanwhile
    tell(withCode(QStringLiteral("%1 のデータを読み込めませんでした。\n"
                                 "上書きしないよう、この日は編集できないようにしています。\n"
                                 "「編集」を押すと、もう一度読み込みます。")
                      .arg(MessageDayText(ParseDateId(m_day.dateId()))),
                  m_day.loadError()) +
         QLatin1Char('\n') + DiaryFailureReason(m_day.loadFailure()));
}

void DayView::followDiary()
{
    m_day.refresh();
    showDay();
    if (!m_day.hasUnsavedChanges())
        dropRecoveryCopy();
    if (!m_day.wasRead())
        tellDayUnreadable();
}

void DayView::retryReadingDay()
{
    m_day.reread();
    showDay();
    if (!m_day.wasRead())
        tellDayUnreadable();
}

QString DayView::unsavedChangesText() const
{
    const QDate shown = ParseDateId(m_day.dateId());
    return QStringLiteral("%1 のデータは変更されてます、\n保存しますか？")
        .arg(MessageDayText(shown));
}

MessageAnswer DayView::askToSave()
{
    return ShowMessage(unsavedChangesText(), ApplicationName(), MessageIcon::Question,
                       MessageButtons::YesNoCancel);
}

bool DayView::saveShownDay()
{
    m_saving = true;
    const DaySave outcome = m_day.save();
    m_saving = false;
    tellSaveOutcome(outcome);
    // Still changed after a failure: the Save button offers it again, and so will the prompt.
    m_save->setEnabled(m_day.hasUnsavedChanges());
    if (!outcome.saved())
        return false;
    if (outcome.kind == DaySave::NothingToSave)
        return true;
    dropRecoveryCopy();
    if (m_safetyCopies)
        m_safetyCopies->afterSave();
    return true;
}

bool DayView::safetyCopyRunning() const
{
    return m_safetyCopies && m_safetyCopies->running();
}

void DayView::keepUnsavedText()
{
    m_recoveryTimer.stop();
    // A copy is only ever kept of text that differs from the diary.
    if (!hasUnsavedChanges())
        return;
    QString error;
    if (SaveRecoveryCopy(m_window.diary(), m_day.unsavedCopy(), &error)) {
        m_recoveryFailureShown = false;
        return;
    }
    if (m_recoveryFailureShown)
        return;
    m_recoveryFailureShown = true;
    ShowMessage(QStringLiteral("入力中の内容の控えを保存できません。\n%1\n%2\n"
                               "早めに「保存」して下さい。")
                    .arg(m_window.context().dataFolder().recoveryFile(), error),
                ApplicationName(), MessageIcon::Exclamation);
}

void DayView::dropRecoveryCopy()
{
    m_recoveryTimer.stop();
    RemoveRecoveryCopy(m_window.diary());
}

void DayView::offerRecoveredDay()
{
    const std::optional<DiaryEntry> kept = LoadRecoveryCopy(m_window.diary());
    if (!kept)
        return;
    // A copy that holds nothing the diary does not is of no use to anyone.
    DaySession stored(m_window.diary());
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
    m_window.GoToDay(kept->dateId);
    if (m_day.dateId() != kept->dateId || !m_day.wasRead())
        return; // the copy stays until the day can be shown and saved
    // Unsaved, as it was when the session ended: Save and every prompt offer it.
    m_day.takeRecovered(*kept);
    showDay();
}

bool DayView::saveCommand()
{
    m_save->setEnabled(false);
    return !hasUnsavedChanges() || saveShownDay();
}

bool DayView::settleUnsavedChanges()
{
    if (!hasUnsavedChanges())
        return true;
    switch (askToSave()) {
    case MessageAnswer::Yes:
        return saveShownDay();
    case MessageAnswer::No:
        m_day.discard();
        dropRecoveryCopy();
        return true;
    default:
        return false;
    }
}

void DayView::setEditMode(EditMode mode)
{
    m_day.setEditMode(mode);
    m_fields->setReadOnly(m_day.editMode() == EditMode::ReadOnly);
}

DayView::KeyUse DayView::handleKey(const QWidget* target, const QKeyEvent& event, bool onCalendar)
{
    const bool onRadio = target == m_editRadio || target == m_readOnlyRadio;
    switch (event.key()) {
    case Qt::Key_F12:
        saveCommand();
        return KeyUse::Used;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The one-line fields and "編集" pass on to the next control; "不可" stays put.
        if (m_fields->isOneLineField(target) || target == m_editRadio)
            return KeyUse::FocusNext;
        if (target == m_readOnlyRadio)
            return KeyUse::Used;
        if (onCalendar) { // to the shown day's fields
            focusFields();
            return KeyUse::Used;
        }
        return KeyUse::NotMine;
    case Qt::Key_Tab:
        // Tab leaves the body like any field; Ctrl+Tab types the tab character instead.
        if (target == m_fields->body() && event.modifiers() == Qt::ControlModifier) {
            if (!m_fields->body()->isReadOnly())
                m_fields->body()->insertPlainText(QStringLiteral("\t"));
            return KeyUse::Used;
        }
        return KeyUse::NotMine;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return onRadio ? KeyUse::Used : KeyUse::NotMine; // only the mouse changes the edit mode
    default:
        return KeyUse::NotMine;
    }
}
