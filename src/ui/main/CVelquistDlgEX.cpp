#include "ui/main/CVelquistDlgEX.h"

CVelquistDlgEX::CVelquistDlgEX(QWidget* parent) : CVelquistDlgE(parent) {}

void CVelquistDlgEX::showEvent(QShowEvent* event)
{
    CVelquistDlgE::showEvent(event);
    if (m_scheduleCheckPosted)
        return;
    m_scheduleCheckPosted = true;
    QMetaObject::invokeMethod(this, &CVelquistDlgEX::OnScheduleCheck, Qt::QueuedConnection);
}
