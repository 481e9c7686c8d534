#pragma once

#include <QStyledItemDelegate>

// Draws a list's cells with grid lines between them and keeps its rows at least a given
// height, as a report-view list with grid lines shows them.
class GridRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GridRowDelegate(int minimumRowHeight, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_minimumRowHeight;
};
