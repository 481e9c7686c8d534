#include "ui/main/ResultListView.h"

#include "ui/main/GridRowDelegate.h"
#include "ui/main/ResultListModel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

constexpr int columnWidths[] = {38, 82, 28, 50, 60, 60, 440};
constexpr int NumberColumn = 0;
constexpr int DateColumn = 1;
constexpr int TitleColumn = 6;

} // namespace

ResultListView::ResultListView(QWidget* parent)
    : QTreeView(parent), m_rows(new ResultListModel(this))
{
    setModel(m_rows);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &ResultListView::numbersChanged);
    connect(m_rows, &QAbstractItemModel::modelReset, this, &ResultListView::numbersChanged);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // only the first row is measured, however many there are
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new GridRowDelegate(20, this));

    header()->setStretchLastSection(false); // the last column is fitted to the view below
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setSectionsMovable(false);
    for (int column = 0; column < static_cast<int>(std::size(columnWidths)); ++column)
        setColumnWidth(column, columnWidths[column]);

    // The selection looks the same whether the list has the focus or not.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

std::optional<QString> ResultListView::firstSelectedDay() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    int first = INT_MAX;
    for (const QModelIndex& index : selected)
        first = std::min(first, index.row());
    return m_rows->rowAt(first).dateId;
}

QStringList ResultListView::selectedDays() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList days;
    for (const int row : rows)
        days.append(m_rows->rowAt(row).dateId);
    return days;
}

QStringList ResultListView::listedDays() const
{
    QStringList days;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        days.append(m_rows->rowAt(row).dateId);
    return days;
}

void ResultListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int across = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
}

void ResultListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    // Shift+F10 asks for the menu as the menu key does; Linux desktops do not turn it into one.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint()));
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool ResultListView::event(QEvent* event)
{
    if (event->type() != QEvent::ContextMenu ||
        static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
        return QTreeView::event(event);
    // From the keyboard the menu comes up on the focused row rather than at the mouse pointer.
    const QRect row = visualRect(currentIndex());
    emit customContextMenuRequested(row.isValid() ? row.center() : QPoint());
    return true;
}

void ResultListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        if (isVisible())
            fitColumns();
        else
            m_measurePending = true;
    }
}

void ResultListView::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    if (!m_measurePending)
        return;
    m_measurePending = false;
    fitColumns();
    updateGeometries();
}

// Called for the viewport's size too, which narrows when the vertical scroll bar comes. Only a
// new width refits: the horizontal scroll bar a widened column brings must not take it away.
void ResultListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (!isVisible())
        m_measurePending = true;
    else if (viewport()->width() != m_fittedWidth)
        fitTitleColumn();
}

// The header's size comes from measuring its headings in the list's font, which nothing needs
// while the list is hidden (and it is hidden at start).
void ResultListView::updateGeometries()
{
    if (!isVisible()) {
        m_measurePending = true;
        return;
    }
    QTreeView::updateGeometries();
}

// Measured only when the top number, the largest, gains or loses a digit, so a long listing
// costs nothing more per row.
void ResultListView::numbersChanged()
{
    const qsizetype length = m_rows->rowCount() > 0 ? m_rows->rowAt(0).number.size() : 0;
    if (length == m_numberLength)
        return;
    m_numberLength = length;
    if (!isVisible()) {
        m_measurePending = true;
        return;
    }
    fitNumberColumn();
    fitTitleColumn();
}

void ResultListView::fitColumns()
{
    fitNumberColumn();
    fitDateColumn();
    fitTitleColumn();
}

int ResultListView::cellWidthFor(int textWidth) const
{
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return textWidth + 2 * margin + 1; // the cell's margins and its grid line
}

// Wide enough for the most digits listed, in the font's widest digit.
void ResultListView::fitNumberColumn()
{
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fontMetrics().horizontalAdvance(QLatin1Char(c)));
    const int needed = cellWidthFor(digit * static_cast<int>(m_numberLength));
    setColumnWidth(NumberColumn, std::max(columnWidths[NumberColumn], needed));
}

// The widths were made for the Windows fonts; a Japanese font with wider digits must not cut a
// date short, so the date column grows to a whole DateID.
void ResultListView::fitDateColumn()
{
    const int needed = cellWidthFor(fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")));
    setColumnWidth(DateColumn, std::max(columnWidths[DateColumn], needed));
}

// The title takes what the other columns leave of the view; a column the user widened may
// still push it past the edge.
void ResultListView::fitTitleColumn()
{
    int others = 0;
    for (int column = 0; column < TitleColumn; ++column)
        others += columnWidth(column);
    m_fittedWidth = viewport()->width();
    setColumnWidth(TitleColumn, std::max(header()->minimumSectionSize(), m_fittedWidth - others));
}
