#include "ui/main/ResultListView.h"

#include "ui/main/GridRowDelegate.h"
#include "ui/main/ResultListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

constexpr int columnWidths[] = {38, 82, 28, 50, 60, 60, 440};
constexpr int DateColumn = 1;

} // namespace

ResultListView::ResultListView(QWidget* parent)
    : QTreeView(parent), m_rows(new ResultListModel(this))
{
    setModel(m_rows);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // only the first row is measured, however many there are
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new GridRowDelegate(20, this));

    header()->setStretchLastSection(false); // the window sets the last column's width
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

void ResultListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ResultListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        if (isVisible())
            fitDateColumn();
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
    fitDateColumn();
    updateGeometries();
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

// The widths were made for the Windows fonts; a Japanese font with wider digits must not cut a
// date short, so the date column grows to a whole DateID with the cell's margins and grid line.
void ResultListView::fitDateColumn()
{
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int needed =
        fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 2 * margin + 1;
    setColumnWidth(DateColumn, std::max(columnWidths[DateColumn], needed));
}
