/*
 * Fills a QTreeWidget for ResultList callers: clearRows empties it, and each inserted row becomes
 * a seven-column top-level item placed first.
 */
#include "ui/main/TreeWidgetResultList.h"

#include <QTreeWidget>

void TreeWidgetResultList::clearRows()
{
    m_list->clear();
}

void TreeWidgetResultList::insertRowAtTop(const ResultRow& row)
{
    m_list->insertTopLevelItem(0,
                               new QTreeWidgetItem({row.number, row.dateId, row.weekday,
                                                    row.weather, row.free, row.feel, row.title}));
}
