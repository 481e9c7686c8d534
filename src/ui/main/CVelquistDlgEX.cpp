#include "ui/main/CVelquistDlgEX.h"

CVelquistDlgEX::CVelquistDlgEX(QWidget* parent) : CVelquistDlgE(parent) {}

void CVelquistDlgEX::showEvent(QShowEvent* event)
{
    CVelquistDlgE::showEvent(event);
    if (m_startupChecksPosted)
        return;
    m_startupChecksPosted = true;
    QMetaObject::invokeMethod(this, &CVelquistDlgEX::OnBackupReminder, Qt::QueuedConnection);
}
