/*
 * Program entry. A command-line run is handed off before any QApplication exists. Otherwise Qt is
 * set up with fonts, style and Japanese translations; the message presenter and choosers are
 * installed; the safety-copy root is set; and startup runs. TraceStartupStep marks each stage.
 */
#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "app/ProgramSteps.h"
#include "app/Startup.h"
#include "app/StartupWarmUp.h"
#include "common/AppFiles.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/StartupTrace.h"
#include "files/SafetyCopyFolders.h"
#include "ui/JapaneseFonts.h"
#include "ui/MonthArrowStyle.h"
#include "ui/QtChoosers.h"
#include "ui/QtMessagePresenter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

int main(int argc, char* argv[])
{
    if (IsCommandLineRun(argc, argv))
        return RunCommandLine(argc, argv);
    TraceStartupStep("main");
    // Constructed before the application, and not waited on until `waitForFonts`, after the
    // translations are loaded.
    StartupWarmUp warmUp;
    QApplication app(argc, argv);
    TraceStartupStep("application");
    SetApplicationIdentity();
    RegisterJapaneseFontSubstitutions();
    UseJapaneseApplicationFont();
    InstallMonthArrowStyle();
    TraceStartupStep("fonts and style");
    // Qt's own dialogs (file chooser, colour chooser) speak Japanese like the rest of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    TraceStartupStep("Qt's translations");
    warmUp.waitForFonts();
    TraceStartupStep("fontconfig loaded");

    QtMessagePresenter messages;
    InstallMessagePresenter(&messages);
    QtChoosers choosers;
    Choosers::install(&choosers);

    // The safety copies live in the data home, apart from the data folder a backup copies.
    SetAppSafetyRoot(
        SafetyCopyRoot(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    ProgramSteps steps;
    return ExitCodeOf(
        RunStartup(ApplicationName(),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), steps));
}
