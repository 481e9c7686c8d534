#pragma once

#include "store/ResultList.h"

class QTreeWidget;

// Listings put their rows into the main window's result list 2010 through this.
class TreeWidgetResultList final : public ResultList
{
public:
    explicit TreeWidgetResultList(QTreeWidget* list) : m_list(list) {}

    void clearRows() override;
    void insertRowAtTop(const ResultRow& row) override;

private:
    QTreeWidget* m_list;
};
