#include "ui/main/ResultListView.h"

#include "ui/main/GridRowDelegate.h"
#include "ui/main/ResultListModel.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <climits>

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

    constexpr int widths[] = {38, 82, 28, 50, 60, 60, 440};
    header()->setStretchLastSection(false); // the window sets the last column's width
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setSectionsMovable(false);
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        setColumnWidth(column, widths[column]);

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

void ResultListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}
