/*
 * Turns a dialog template into Qt widgets. DialogBuilder derives the dialog font and its
 * DialogUnits. build() then makes each control, trying the custom factory first and makeStandard()
 * after it, and for each one sets its name, its place in pixels converted from dialog units, and
 * its style flags. It also groups runs of radio buttons and records each control by id. The
 * builder keeps a reference to the template, so the template has to outlive it.
 */
#include "ui/DialogBuilder.h"

#include "ui/JapaneseFonts.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// The average width of the Latin letters, as dialog units are defined.
constexpr QStringView BaseUnitSample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Left is the default, and AlignRight wins when both horizontal bits are set; vertically the text
// sits at the top unless VCenter is set.
Qt::Alignment labelAlignment(std::uint32_t style)
{
    Qt::Alignment alignment = Qt::AlignLeft;
    if (style & ControlStyle::AlignRight)
        alignment = Qt::AlignRight;
    else if (style & ControlStyle::AlignCenter)
        alignment = Qt::AlignHCenter;
    return alignment | ((style & ControlStyle::VCenter) ? Qt::AlignVCenter : Qt::AlignTop);
}

// Controls a screen reader cannot name from their own caption.
bool needsName(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::ProgressBar:
        return false; // never focused
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // A button-like control with a null or empty caption has nothing to be read by.
        return !control.text || !*control.text;
    default:
        // Every other kind (edits, combo boxes, lists, calendars) needs an explicit name.
        return true;
    }
}

// `dialogId` is used only in the assertion message, and Q_ASSERT_X compiles to nothing in release
// builds.
void nameControl(QWidget* widget, const ControlTemplate& control, [[maybe_unused]] int dialogId)
{
    if (control.name) {
        widget->setAccessibleName(QString::fromUtf16(control.name));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // On Linux a combo box reads its current item as its name, and its name from a
            // label whose buddy it is: one the user does not see. Its edit field, when it has
            // one, takes the focus in its place.
            auto* label = new QLabel(widget->accessibleName(), widget->parentWidget());
            // Parented to the combo's parent widget, the dialog once build() has set it, so the
            // dialog owns and deletes the label.
            label->setBuddy(combo);
            label->hide();
            if (combo->lineEdit())
                combo->lineEdit()->setAccessibleName(widget->accessibleName());
        }
    } else if (needsName(control))
        // Nobody can reach a nameless control with a screen reader: caught while developing.
        Q_ASSERT_X(false, "DialogBuilder",
                   qPrintable(QStringLiteral("control %1 of dialog %2 has no name")
                                  .arg(control.id)
                                  .arg(dialogId)));
}

} // namespace

void SetUpMonthCalendar(QCalendarWidget* calendar)
{
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    // Its inner parts in Japanese for a screen reader; Qt names some of them in English only.
    const struct
    {
        const char* part;
        const char16_t* name;
    } parts[] = {{"qt_calendar_calendarview", u"日付"},
                 {"qt_calendar_yearedit", u"年"},
                 {"qt_spinbox_lineedit", u"年"},
                 {"qt_calendar_prevmonth", u"前の月"},
                 {"qt_calendar_nextmonth", u"次の月"}};
    for (const auto& part : parts) {
        // findChild searches the calendar's descendants and takes the first match; a part that
        // this Qt build does not have is skipped.
        if (auto* widget = calendar->findChild<QWidget*>(QString::fromLatin1(part.part)))
            widget->setAccessibleName(QString::fromUtf16(part.name));
    }
}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Integer steps as the classic base-unit rule takes them: (sample width / 26 + 1) / 2.
    const int sampleWidth =
        static_cast<int>(std::lround(metrics.horizontalAdvance(BaseUnitSample.toString())));
    // Integer division: a 52-letter sample 338 px wide gives 338 / 26 = 13, then (13 + 1) / 2 = 7
    // px, which is the average letter width rounded.
    m_charWidth = (sampleWidth / 26 + 1) / 2;
    // The height is rounded to whole pixels before any conversion.
    m_charHeight = std::lround(metrics.height());
}

int DialogUnits::x(int dlu) const
{
    // With a character width of 7, 10 dlu is 17.5 px and lround makes it 18; with a height of 16,
    // y(8) is 16.
    return static_cast<int>(std::lround(dlu * m_charWidth / 4.0));
}

int DialogUnits::y(int dlu) const
{
    return static_cast<int>(std::lround(dlu * m_charHeight / 8.0));
}

QRect DialogUnits::rect(int left, int top, int width, int height) const
{
    // Each value is converted on its own, so the right edge can differ by a pixel from x(left +
    // width).
    return QRect(x(left), y(top), x(width), y(height));
}

QSize DialogUnits::size(int width, int height) const
{
    return QSize(x(width), y(height));
}

QFont DialogFont(const QString& face, int points)
{
    QFont font(InstalledFamily(face));
    font.setPointSize(points);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QString ControlName(int id)
{
    return QString::number(id);
}

// m_units is built from m_font, which works because m_font is declared before it; reordering the
// two members would measure a font not yet made.
DialogBuilder::DialogBuilder(const DialogTemplate& dialogTemplate)
    : m_template(dialogTemplate),
      m_font(DialogFont(QString::fromUtf16(dialogTemplate.fontFace), dialogTemplate.fontPoints)),
      m_units(m_font)
{
}

void DialogBuilder::build(QWidget* dialog, const Factory& makeCustom)
{
    // Set before any control is made, so every control inherits the template font.
    dialog->setFont(m_font);
    dialog->setWindowTitle(QString::fromUtf16(m_template.caption));
    dialog->resize(m_units.size(m_template.width, m_template.height));

    QButtonGroup* radioGroup = nullptr;
    QList<QWidget*> groupBoxes;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = makeCustom ? makeCustom(control, dialog) : nullptr;
        if (!widget)
            widget = makeStandard(control, dialog);
        // A custom widget is moved under the dialog whatever parent the factory gave it.
        // setParent() leaves it hidden, which the visibility step below undoes for shown controls.
        widget->setParent(dialog);
        widget->setObjectName(ControlName(control.id));
        // Done after parenting, because a combo box's hidden label goes to the widget's parent.
        nameControl(widget, control, m_template.id);
        QRect place = m_units.rect(control.x, control.y, control.width, control.height);
        // A combo box's template height includes its open list; closed it is one line high.
        if (control.kind == ControlKind::DropDownList || control.kind == ControlKind::DropDownEdit)
            place.setHeight(std::min(place.height(), widget->sizeHint().height()));
        widget->setGeometry(place);
        widget->setEnabled(!(control.style & ControlStyle::Disabled));
        widget->setVisible(!(control.style & ControlStyle::Hidden));
        // ClickFocus keeps mouse focus but leaves the control out of the Tab order.
        if (control.style & ControlStyle::NoTabStop)
            widget->setFocusPolicy(Qt::ClickFocus);

        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            // A new group starts at a radio button that follows any other control, or at one
            // marked GroupStart.
            if (!radioGroup || (control.style & ControlStyle::GroupStart))
                radioGroup = new QButtonGroup(dialog);
            // The button's id in the group is its control id.
            radioGroup->addButton(radio, control.id);
        } else {
            // Any other control ends the current run of radio buttons.
            radioGroup = nullptr;
        }
        if (control.kind == ControlKind::GroupBox)
            groupBoxes.append(widget);
        // A repeated id replaces the earlier widget in the map.
        if (control.id != NoControlId)
            m_controls.insert(control.id, widget);
    }
    // Lowered only after all controls exist, so each box goes below every sibling.
    for (QWidget* box : groupBoxes)
        box->lower(); // a group box frames its neighbours and must not cover them
}

QWidget* DialogBuilder::makeStandard(const ControlTemplate& control, QWidget* parent) const
{
    // A null caption gives a null QString.
    const QString text = control.text ? QString::fromUtf16(control.text) : QString();
    switch (control.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(labelAlignment(control.style));
        // Only TwoLines labels wrap; all others stay on one line.
        label->setWordWrap(control.style & ControlStyle::TwoLines);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::Edit:
    case ControlKind::PasswordEdit: {
        auto* edit = new QLineEdit(text, parent);
        if (control.style & ControlStyle::AlignCenter)
            edit->setAlignment(Qt::AlignCenter);
        if (control.kind == ControlKind::PasswordEdit)
            edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(control.style & ControlStyle::ReadOnly);
        return edit;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setReadOnly(control.style & ControlStyle::ReadOnly);
        return edit;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
    case ControlKind::OwnerDrawButton: {
        auto* button = new QPushButton(text, parent);
        // With auto-default off, focus never makes a button the default; only the DefaultButton
        // kind is. An owner-drawn button becomes a plain push button showing its caption.
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::RadioButton:
        return new QRadioButton(text, parent);
    case ControlKind::DropDownList:
    case ControlKind::DropDownEdit: {
        auto* combo = new QComboBox(parent);
        // Only DropDownEdit gets an edit field; DropDownList is select-only.
        combo->setEditable(control.kind == ControlKind::DropDownEdit);
        return combo;
    }
    case ControlKind::MonthCalendar: {
        auto* calendar = new QCalendarWidget(parent);
        SetUpMonthCalendar(calendar);
        return calendar;
    }
    case ControlKind::ListView: {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        return list;
    }
    case ControlKind::ProgressBar:
        return new QProgressBar(parent);
    }
    // Any kind the switch does not handle becomes an empty plain widget.
    return new QWidget(parent);
}
