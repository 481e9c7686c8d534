#include "app/ProgramSteps.h"

#include "common/AppFiles.h"
#include "common/Messages.h"
#include "ui/main/CVelquistDlgEX.h"

#include <QInputDialog>

bool ProgramSteps::runSettingsDialog()
{
    bool ok = false;
    const QString year =
        QInputDialog::getText(nullptr, ApplicationName(), QStringLiteral("Diaryの開始年度"),
                              QLineEdit::Normal, QString(), &ok);
    return ok && AppProfile().writeString(QStringLiteral("SETUP"), QStringLiteral("year"), year);
}

bool ProgramSteps::runLogin(const QString&)
{
    return false;
}

void ProgramSteps::runMainWindow()
{
    CVelquistDlgEX window;
    m_mainWindow = &window;
    window.exec();
}

void ProgramSteps::showMainWindow()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->showNormal();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}
