// The real program, its windows driven from a timer and its messages scripted, so a test can cut
// a restore short from outside and start the program again.
//   restore_session_child restore <percent> <TERM|KILL> <backup folder>
//       opens 設定, restores from the backup (settings too), and once the progress bar stands at
//       <percent> or more sends itself the signal;
//   restore_session_child start
//       starts, says Yes to the first question, and closes the main window once it is up.
// Every message shown is printed on standard output as title, 0x1f, text, 0x1e.
#include "app/ApplicationIdentity.h"
#include "app/ProgramSteps.h"
#include "app/Startup.h"
#include "common/AppFiles.h"
#include "files/SafetyCopyFolders.h"
#include "res/Template102.h"
#include "res/Template135.h"
#include "res/Template143.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedMessages.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/main/CVelquistDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

struct Script
{
    bool restore = false;
    int percent = 0;
    int signal = SIGTERM;
    bool settingsOpened = false;
    bool restorePressed = false;
    bool signalled = false;
};

void Poll(Script& script, ScriptedMessages& messages)
{
    // Armed before acting: a click may open a modal dialog and return only when it closes.
    QTimer::singleShot(2, [&] { Poll(script, messages); });
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* main = qobject_cast<CVelquistDlg*>(modal)) {
        if (!script.restore || script.settingsOpened) {
            main->close();
        } else {
            script.settingsOpened = true;
            FindControl<QPushButton>(main, MainId::Settings)->click();
        }
    } else if (auto* settings = qobject_cast<CDlgSetIni*>(modal)) {
        if (!script.restore || script.restorePressed) {
            settings->reject(); // the restore ended before the signal could be sent
        } else {
            script.restorePressed = true;
            FindControl<QCheckBox>(settings, SettingsId::RestoreSettingsToo)->setChecked(true);
            messages.answerNext(MessageAnswer::Ok); // the restore's question
            FindControl<QPushButton>(settings, SettingsId::Restore)->click();
        }
    } else if (auto* progress = qobject_cast<CDlgProgressBackUp*>(modal)) {
        const auto* bar = FindControl<QProgressBar>(progress, ProgressId::Bar);
        if (script.restore && !script.signalled &&
            qint64(bar->value()) * 100 >= qint64(script.percent) * bar->maximum()) {
            script.signalled = true;
            kill(getpid(), script.signal);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetApplicationIdentity();
    ScriptedMessages messages;
    ScriptedChoosers choosers;
    Script script;
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QStringLiteral("restore") && argc == 5) {
        script.restore = true;
        script.percent = QString::fromLocal8Bit(argv[2]).toInt();
        script.signal = qstrcmp(argv[3], "KILL") == 0 ? SIGKILL : SIGTERM;
        choosers.nextFolders = {QFile::decodeName(argv[4])};
    } else if (mode == QStringLiteral("start") && argc == 2) {
        messages.answerNext(MessageAnswer::Yes);
    } else {
        return 2;
    }
    SetAppSafetyRoot(
        SafetyCopyRoot(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    QTimer::singleShot(0, [&] { Poll(script, messages); });
    ProgramSteps steps;
    const StartupEnd end =
        RunStartup(ApplicationName(),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), steps);
    for (const MessageRequest& shown : messages.shown()) {
        const QByteArray line = shown.title.toUtf8() + '\x1f' + shown.text.toUtf8() + '\x1e';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    }
    return ExitCodeOf(end);
}
