/*
 * Replaces Qt's accessibility objects for the diary calendar, so that a screen reader meets one
 * table of day cells. A factory, installed once, returns a non-focusable group for the
 * DiaryCalendar and a table for the calendar's inner view named qt_calendar_calendarview; for
 * every other object it returns nullptr, and Qt's own interfaces apply. The table numbers its
 * children as Qt numbers a table view's, header slots included. It makes each cell interface on
 * first request, registers it with QAccessible and deletes it in its own destructor. Cells read
 * their date, name, entry mark and selection from the calendar and the view on each query, so
 * nothing needs refreshing when the month changes.
 */
#include "ui/main/CalendarDayCells.h"

#include "common/Dates.h"
#include "common/HolidayName.h"
#include "ui/main/DiaryCalendar.h"

#include <QAccessibleWidget>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QTableView>

namespace {

// One cell of the grid: a day, or a weekday's name in the row above them. Row or column -1 is
// a slot of the grid's hidden headers, which Qt counts among the grid's children all the same.
class DayCell final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // The view and the calendar are held as QPointer, so isValid turns false once either is
    // destroyed and every query then returns an empty answer.
    DayCell(QTableView* view, DiaryCalendar* calendar, int row, int column)
        : m_view(view), m_calendar(calendar), m_row(row), m_column(column)
    {
    }

    bool isValid() const override { return m_view && m_calendar; }
    // A cell is no QObject; Qt knows it by the Id it was registered under.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table() ? table()->window() : nullptr; }
    // The parent is whatever Qt returns for the view, which is the DayGrid that calendarPartFor
    // made; DayGrid::indexOfChild compares against it.
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::Role role() const override
    {
        if (!isHeader())
            return QAccessible::Cell;
        // The slot at row and column -1 is the corner where the two hidden headers meet.
        if (m_row < 0 && m_column < 0)
            return QAccessible::Pane;
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || isHeader())
            return QString();
        // The model's row of weekday names has no date, so dayOfCell returns an invalid date and
        // the name falls back to the model's own text for that cell.
        const QDate day = m_calendar->dayOfCell(m_row, m_column);
        if (kind == QAccessible::Name)
            return day.isValid() ? CalendarDayName(day) : index().data().toString();
        // Only a real day that has a diary entry carries a description; every other cell has none.
        if (kind == QAccessible::Description && day.isValid() && m_calendar->isWritten(day))
            return QStringLiteral("日記あり");
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid() || isHeader())
            return QRect();
        // visualRect is in viewport coordinates, and accessibility expects screen coordinates, so
        // the corner is mapped to global while the size is kept.
        const QRect cell = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        // Header slots are always invisible; day cells are invisible only while the whole view is
        // hidden.
        state.invisible = isHeader() || !m_view->isVisible();
        if (isHeader())
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // A cell counts as focused only while the view has the keyboard and its current index is
        // this cell.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Header slots offer no table-cell interface, which matches their empty rect and text.
        return type == QAccessible::TableCellInterface && !isHeader()
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && !isHeader() && m_view->selectionModel() &&
               m_view->selectionModel()->isSelected(index());
    }
    // The header lists stay empty because the headers are hidden from the user.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }

private:
    bool isHeader() const { return m_row < 0 || m_column < 0; }
    // Called only after isValid and isHeader have been checked, so the view is alive and both
    // numbers are real model positions.
    QModelIndex index() const { return m_view->model()->index(m_row, m_column); }

    QPointer<QTableView> m_view;
    QPointer<DiaryCalendar> m_calendar;
    int m_row;
    int m_column;
};

// The grid itself, its children numbered as Qt numbers a table view's: row by row with the
// header row and column first, hidden as they are, for the view tells by that number which cell
// has the focus.
class DayGrid final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    DayGrid(QTableView* view, DiaryCalendar* calendar)
        : QAccessibleWidget(view, QAccessible::Table), m_view(view), m_calendar(calendar)
    {
    }
    // Every cell made by slot is registered with QAccessible, and its Id is freed here, so each
    // cell lives exactly as long as this grid.
    ~DayGrid() override
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // One extra row and one extra column for the hidden headers. A model of 7 rows and 8 columns
    // gives 8 × 9 = 72 children.
    int childCount() const override { return (rowCount() + 1) * (columnCount() + 1); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const int stride = columnCount() + 1;
        // With a stride of 9, child 10 becomes row 10 / 9 − 1 = 0 and column 10 % 9 − 1 = 0, while
        // child 0 becomes the corner at (-1, -1).
        return slot(index / stride - 1, index % stride - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const DayCell*>(child);
        // This inverts child(). Cell (0, 0) maps back to key 10, and a cell belonging to another
        // grid, or any other kind of interface, gives -1.
        return cell && cell->parent() == this ? key(cell->rowIndex(), cell->columnIndex()) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates; the view expects viewport coordinates.
        const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? slot(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = m_view->currentIndex();
        // No cell is reported as focused while the view lacks the keyboard, in line with
        // DayCell::state.
        return m_view->hasFocus() && current.isValid() ? slot(current.row(), current.column())
                                                       : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Unlike child(), cellAt refuses the header slots and answers only for real model
        // positions.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return slot(row, column);
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : selectedIndexes())
            cells.append(slot(index.row(), index.column()));
        return cells;
    }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    // Selection is reported only by cell; the row and column queries always answer none.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return m_view->model()->columnCount(); }
    int rowCount() const override { return m_view->model()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A day is chosen on the calendar, never a row or a column.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The grid keeps its six weeks of seven days; its cells read their day when asked.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Header slots take the offset 0 from the −1. For example, key(-1, -1) is 0 and key(0, 0) with
    // 8 columns is 1 × 9 + 1 = 10.
    int key(int row, int column) const { return (row + 1) * (columnCount() + 1) + column + 1; }
    // The cell at `row` and `column`, -1 naming the hidden headers; made once and kept.
    QAccessibleInterface* slot(int row, int column) const
    {
        // A cell is made once per key and found again by its Id. Returning a fresh object each
        // time would give a screen reader a different object for the same cell.
        const int index = key(row, column);
        if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* cell = new DayCell(m_view, m_calendar, row, column);
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    QModelIndexList selectedIndexes() const
    {
        return m_view->selectionModel() ? m_view->selectionModel()->selectedIndexes()
                                        : QModelIndexList();
    }

    QTableView* m_view;
    DiaryCalendar* m_calendar;
    // Mutable because the const queries above create cells on demand; the keys are the child
    // numbers from key().
    mutable QHash<int, QAccessible::Id> m_cells;
};

// The calendar around the grid: a group of the month header and the grid, which takes the
// keyboard in its place. Qt would make it a focusable table of its own with the grid's table
// inside, two tables for a screen reader to enter for one.
class CalendarGroup final : public QAccessibleWidget
{
public:
    explicit CalendarGroup(DiaryCalendar* calendar)
        : QAccessibleWidget(calendar, QAccessible::Grouping)
    {
    }

    QAccessible::State state() const override
    {
        // The group is never focusable or focused, so focus is reported only on the grid's cells.
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.focused = false;
        return state;
    }
};

// Qt passes the class name as the first argument; it is ignored because the object itself is
// tested.
QAccessibleInterface* calendarPartFor(const QString&, QObject* object)
{
    if (auto* calendar = qobject_cast<DiaryCalendar*>(object))
        return new CalendarGroup(calendar);
    auto* view = qobject_cast<QTableView*>(object);
    // Only the view that QCalendarWidget names qt_calendar_calendarview is taken; any other table
    // view gets Qt's usual interface.
    if (!view || view->objectName() != QLatin1String("qt_calendar_calendarview"))
        return nullptr;
    // A calendar view inside a plain QCalendarWidget, one that is not a DiaryCalendar, is left to
    // Qt.
    auto* calendar = qobject_cast<DiaryCalendar*>(view->parentWidget());
    return calendar ? new DayGrid(view, calendar) : nullptr;
}

} // namespace

// The name is the year, month and day without zero padding, followed by the weekday. When
// HolidayName returns a non-empty name, it is appended after a space.
QString CalendarDayName(const QDate& day)
{
    QString name = QStringLiteral("%1年%2月%3日 %4曜日")
                       .arg(day.year())
                       .arg(day.month())
                       .arg(day.day())
                       .arg(WeekdayNameOf(day));
    const QString holiday = HolidayName(day);
    if (!holiday.isEmpty())
        name += QLatin1Char(' ') + holiday;
    return name;
}

void InstallCalendarDayCells()
{
    // A static local is initialised once, even with concurrent calls, so the factory is installed
    // only once however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(calendarPartFor);
        return true;
    }();
    Q_UNUSED(installed);
}
