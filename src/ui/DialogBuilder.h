#pragma once

#include "res/DialogTemplate.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QCalendarWidget;

// Dialog units of a dialog font: x = dlu * average character width / 4,
// y = dlu * character height / 8.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont& font);
    int x(int dlu) const;
    int y(int dlu) const;
    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;

private:
    double m_charWidth = 0;
    double m_charHeight = 0;
};

// Font of `points` points in the given face, sized for the screen.
QFont DialogFont(const QString& face, int points);

// Creates a template's controls inside `dialog` in template order: each widget's objectName is
// its control id, its geometry the template place converted from dialog units of the template
// font, and radio buttons are grouped from each group start. `makeCustom` may return a widget
// of its own for a control (a subclassed edit, an owner-drawn button); nullptr uses the
// standard widget of the kind.
class DialogBuilder
{
public:
    using Factory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

    explicit DialogBuilder(const DialogTemplate& dialogTemplate);

    void build(QWidget* dialog, const Factory& makeCustom = nullptr);

    const DialogUnits& units() const { return m_units; }
    const QFont& font() const { return m_font; }
    // The widget of a control id made by build(); nullptr for unknown ids and for labels
    // without an id.
    QWidget* control(int id) const { return m_controls.value(id); }

private:
    QWidget* makeStandard(const ControlTemplate& control, QWidget* parent) const;

    const DialogTemplate& m_template;
    QFont m_font;
    DialogUnits m_units;
    QHash<int, QWidget*> m_controls;
};

// The month calendar control's own look: weeks from Sunday, without week numbers. A calendar
// of a control subclass takes it too.
void SetUpMonthCalendar(QCalendarWidget* calendar);

// The object name a control of `id` carries, so tests and screenshots can find it.
QString ControlName(int id);

template <typename T> T* FindControl(const QWidget* dialog, int id)
{
    return dialog->findChild<T*>(ControlName(id));
}
