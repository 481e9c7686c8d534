/*
 * Paints each cell the default way, then draws its right and bottom edges in the palette's
 * midlight colour so neighbouring cells share one grid line. Size hints are raised to the minimum
 * row height.
 */
#include "ui/main/GridRowDelegate.h"

#include <QPainter>

#include <algorithm>

GridRowDelegate::GridRowDelegate(int minimumRowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_minimumRowHeight(minimumRowHeight)
{
}

void GridRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QSize GridRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A cell whose content needs more height keeps it, and a shorter one is raised: 16 with a
    // minimum of 20 gives 20.
    size.setHeight(std::max(size.height(), m_minimumRowHeight));
    return size;
}
