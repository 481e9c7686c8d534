#include "app/ProgramSteps.h"

#include "app/CDlgLogin.h"
#include "common/AppFiles.h"
#include "common/StartupTrace.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/RestoreRun.h"
#include "ui/main/CVelquistDlg.h"

#include <QApplication>
#include <QDialog>

namespace {

int runModal(QDialog& dialog, QPointer<QWidget>& current)
{
    current = &dialog;
    return dialog.exec();
}

void restoreAndRaise(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

bool ProgramSteps::runSettingsDialog(Diary& diary)
{
    CDlgSetIni dialog(diary, AppDataContext());
    return runModal(dialog, m_current) == QDialog::Accepted;
}

bool ProgramSteps::runLogin(const QString& storedWord)
{
    CDlgLogin dialog(storedWord);
    return runModal(dialog, m_current) == QDialog::Accepted;
}

void ProgramSteps::runMainWindow(Diary& diary)
{
    TraceStartupStep("window: construction");
    CVelquistDlg window(diary, AppDataContext());
    m_mainWindow = &window;
    runModal(window, m_current);
}

void ProgramSteps::rerunRestore(Diary& diary, const QString& backupFolder, bool settingsToo)
{
    m_current = nullptr; // the progress dialog and the messages are the active modal widgets
    RunRestore(nullptr, diary, AppDataContext(), backupFolder, settingsToo);
}

void ProgramSteps::bringForward()
{
    // The window start-up runs first, so that a dialog of the main window comes up on top of
    // it rather than alone.
    if (m_current)
        restoreAndRaise(m_current);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_current)
        restoreAndRaise(modal);
}

void ProgramSteps::endSession()
{
    if (m_mainWindow)
        m_mainWindow->KeepUnsavedText();
    // Ends every modal loop, the open dialogs' and the main window's, and any loop that would
    // start after; start-up then returns as after a cancel.
    QCoreApplication::exit(0);
}
