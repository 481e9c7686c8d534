/*
 * Sets up a QTreeWidget as the result list. One table pairs each heading with its pixel width, and
 * both the headings and the widths are applied from it by column index. Selection is of whole
 * rows, one or many.
 */
#include "ui/main/ResultList.h"

#include "ui/main/GridRowDelegate.h"

#include <QHeaderView>
#include <QTreeWidget>

void SetUpResultList(QTreeWidget* list, const QFont& font)
{
    const struct
    {
        const char16_t* heading;
        int width;
    } columns[] = {
        {u"", 38},    {u"日付", 82}, {u"曜", 28},        {u"天候", 50},
        {u"枠1", 60}, {u"枠2", 60},  {u"タイトル", 440},
    };
    list->setFont(font);
    list->setColumnCount(std::size(columns));
    QStringList headings;
    for (const auto& column : columns)
        headings.append(QString::fromUtf16(column.heading));
    list->setHeaderLabels(headings);
    list->header()->setStretchLastSection(false); // the window sets its width
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The loop runs to columnCount, which was just set from the table's size, so columns[i] stays
    // in range.
    for (int i = 0; i < list->columnCount(); ++i)
        list->setColumnWidth(i, columns[i].width);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setItemDelegate(new GridRowDelegate(20, list));
}
