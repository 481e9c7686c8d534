// The main window's keyboard rules, applied before the focused control sees the key; the same
// filter sees the window's first exposure, when its frame becomes known.
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/CVelquistDlg.h"
#include "ui/main/DayFields.h"
#include "ui/main/DiaryCalendar.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

bool CVelquistDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && !m_frameKnown &&
        m_frameWaits == 0)
        settleFrame();
    if (event->type() == QEvent::MouseButtonPress)
        m_dayPickedByKeys = false;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this)
        return false;
    m_dayPickedByKeys = target == m_calendar || m_calendar->isAncestorOf(target);
    return handleKey(target, *static_cast<QKeyEvent*>(event));
}

// True when the key is used up here.
bool CVelquistDlg::handleKey(QWidget* target, const QKeyEvent& event)
{
    const bool onRadio = target == m_editRadio || target == m_readOnlyRadio;
    switch (event.key()) {
    case Qt::Key_F12:
        SaveCommand();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The one-line fields and "編集" pass on to the next control; "不可" stays put.
        if (m_fields->isOneLineField(target) || target == m_editRadio) {
            focusNextChild();
            return true;
        }
        if (target == m_readOnlyRadio)
            return true;
        if (m_dayPickedByKeys) { // on the calendar: to the shown day's fields
            focusDayFields();
            return true;
        }
        // A focused button is pressed; nowhere does Enter close the window unasked.
        if (auto* button = qobject_cast<QPushButton*>(target)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        return false;
    case Qt::Key_Tab:
        // Tab leaves the body like any field; Ctrl+Tab types the tab character instead.
        if (target == m_fields->body() && event.modifiers() == Qt::ControlModifier) {
            if (!m_fields->body()->isReadOnly())
                m_fields->body()->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return onRadio; // only the mouse changes the edit mode
    default:
        return false;
    }
}
