#pragma once

#include "res/Template102.h"
#include "ui/DialogBuilder.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

// Reading the main window's result list as a person sees it, top row first.

inline QTreeView* ResultView(const QWidget* window)
{
    return FindControl<QTreeView>(window, MainId::ResultList);
}

inline QStringList ResultColumn(const QWidget* window, int column)
{
    const QAbstractItemModel* model = ResultView(window)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

inline int ResultRowCount(const QWidget* window)
{
    return ResultView(window)->model()->rowCount();
}
