// The launcher's "起動", the "設定" button and the "help" button.
#include "common/AppFiles.h"
#include "common/Messages.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/main/CVelquistDlgE.h"
#include "ui/main/DiaryCalendar.h"
#include "ui/main/Launcher.h"
#include "ui/main/MainColours.h"

#include <QComboBox>

void CVelquistDlgE::onLaunch()
{
    LaunchEntry(m_launcher->currentIndex());
}

void CVelquistDlgE::onSettings()
{
    CDlgSetIni dialog(this);
    const int result = dialog.exec();
    m_calendar->diaryChanged(); // a restore from the dialog may have replaced the whole diary
    if (result != QDialog::Accepted)
        return;
    FillLauncherList(m_launcher);
    // Fonts are made once when the window opens; a new face or size waits for the next start.
    ApplyColours(ReadMainColours());
}

// No help pages ship with the program: the button tells which version runs and where it keeps
// the diary, which is what a user asking for help most often needs to know.
void CVelquistDlgE::onHelp()
{
    ShowMessage(QStringLiteral("Velquist v" VELQUIST_VERSION "\n\nデータフォルダ：\n") +
                    AppDataFolder().path(),
                ApplicationName(), MessageIcon::Information);
}
