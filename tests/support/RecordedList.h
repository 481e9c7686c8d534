#pragma once

#include "store/ResultList.h"

#include <QList>
#include <QStringList>

// Takes rows the way the result list shows them: each one goes in on top.
class RecordedList final : public ResultList
{
public:
    void clearRows() override
    {
        rows.clear();
        ++clears;
    }
    void insertRowAtTop(const ResultRow& row) override { rows.prepend(row); }

    // One column's texts, top row first.
    QStringList column(QString ResultRow::*member) const
    {
        QStringList texts;
        for (const ResultRow& row : rows)
            texts.append(row.*member);
        return texts;
    }

    QList<ResultRow> rows; // top row first
    int clears = 0;
};
