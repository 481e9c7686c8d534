#include "app/ProgramSteps.h"

#include "app/CDlgLogin.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/main/CVelquistDlgEX.h"

#include <QDialog>

bool ProgramSteps::runSettingsDialog()
{
    CDlgSetIni dialog;
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramSteps::runLogin(const QString& storedWord)
{
    CDlgLogin dialog(storedWord);
    return dialog.exec() == QDialog::Accepted;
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
