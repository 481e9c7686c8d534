// The result area as listings need it: rows into the list, and the area shown. The search
// work replaces this with its own result list and ToggleResultArea, which also brings button
// 2002 to life; until then it stays disabled.
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/main/CVelquistDlgEX.h"
#include "ui/main/TreeWidgetResultList.h"

#include <QTreeWidget>

ResultList& CVelquistDlgEX::resultRows()
{
    if (!m_resultRows)
        m_resultRows = std::make_unique<TreeWidgetResultList>(
            FindControl<QTreeWidget>(this, MainId::ResultList));
    return *m_resultRows;
}

void CVelquistDlgEX::ShowResultArea()
{
    if (m_resultAreaShown)
        return;
    // The window grows downwards by the area's height; the list follows its bottom margin.
    const int frameHeight = frameGeometry().height() - height();
    resize(width(), m_collapsedHeight + m_resultAreaHeight - frameHeight);
    FindControl<QWidget>(this, MainId::ResultList)->show();
    m_resultAreaShown = true;
}
