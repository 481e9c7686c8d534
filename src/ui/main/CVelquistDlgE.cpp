/*
 * Wires the main window's buttons and calendar to the day commands, and sends both a change of day
 * and closing through SettleUnsavedChanges first. When the user cancels after picking a day, the
 * calendar goes back to the shown day without signalling a second change. Close, Esc and the close
 * box share settleBeforeClosing. It drops the recovery copy and stores the window width before the
 * dialog ends.
 */
#include "ui/main/CVelquistDlgE.h"

#include "common/AppFiles.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/main/DiaryCalendar.h"

#include <QPushButton>
#include <QSignalBlocker>

CVelquistDlgE::CVelquistDlgE(QWidget* parent) : CVelquistDlg(parent)
{
    // selectionChanged arrives after the calendar has already moved, which is why a cancel in
    // onCalendarChanged has to move it back.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            &CVelquistDlgE::onCalendarChanged);
    connect(m_save, &QPushButton::clicked, this, &CVelquistDlgE::SaveCommand);
    connect(FindControl<QPushButton>(this, MainId::Close), &QPushButton::clicked, this,
            &CVelquistDlgE::onClose);
    connect(FindControl<QPushButton>(this, MainId::SaveFiles), &QPushButton::clicked, this,
            &CVelquistDlgE::SaveFilesToDay);
    connect(m_openFiles, &QPushButton::clicked, this, &CVelquistDlgE::OpenDayFolder);
    connect(FindControl<QPushButton>(this, MainId::Launch), &QPushButton::clicked, this,
            &CVelquistDlgE::onLaunch);
    connect(FindControl<QPushButton>(this, MainId::Settings), &QPushButton::clicked, this,
            &CVelquistDlgE::onSettings);
    connect(FindControl<QPushButton>(this, MainId::Help), &QPushButton::clicked, this,
            &CVelquistDlgE::onHelp);
    connect(FindControl<QPushButton>(this, MainId::BackUp), &QPushButton::clicked, this,
            &CVelquistDlgE::OnBackUp);
}

void CVelquistDlgE::onCalendarChanged()
{
    if (SettleUnsavedChanges()) {
        ShowDay();
        return;
    }
    // Cancelled: the calendar goes back to the day that is still shown.
    const QDate shown = ParseDateId(day().dateId());
    // When the shown day's id does not parse, the calendar is left on the new selection.
    if (shown.isValid()) {
        // Without the blocker, setSelectedDate would emit selectionChanged again and re-enter this
        // method, asking about the same changes a second time.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(shown);
    }
}

void CVelquistDlgE::onClose()
{
    if (settleBeforeClosing())
        accept();
}

void CVelquistDlgE::reject()
{
    // Skipping QDialog::reject keeps the window open when the user cancels.
    if (settleBeforeClosing())
        QDialog::reject();
}

bool CVelquistDlgE::settleBeforeClosing()
{
    // False means the user cancelled, so the recovery copy and the width stay untouched.
    if (!SettleUnsavedChanges())
        return false;
    dropRecoveryCopy(); // whatever was unsaved is saved or let go by now
    // A failed width save only warns; the window still closes because true is returned.
    if (!Settings::setBodyWidth(AppProfile(), outerWidth())) {
        ShowMessage(QStringLiteral("ウィンドウの幅を設定ファイルに保存できません。\n%1")
                        .arg(AppProfile().errorString()),
                    ApplicationName(), MessageIcon::Exclamation);
    }
    return true;
}
