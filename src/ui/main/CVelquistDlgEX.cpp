#include "ui/main/CVelquistDlgEX.h"

#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/main/TreeWidgetResultList.h"

#include <QPushButton>

CVelquistDlgEX::CVelquistDlgEX(QWidget* parent) : CVelquistDlgE(parent)
{
    connect(FindControl<QPushButton>(this, MainId::ScheduleList), &QPushButton::clicked, this,
            &CVelquistDlgEX::OnScheduleList);
}

CVelquistDlgEX::~CVelquistDlgEX() = default;

void CVelquistDlgEX::showEvent(QShowEvent* event)
{
    CVelquistDlgE::showEvent(event);
    if (m_scheduleCheckPosted)
        return;
    m_scheduleCheckPosted = true;
    QMetaObject::invokeMethod(this, &CVelquistDlgEX::OnScheduleCheck, Qt::QueuedConnection);
}
