#include "app/ProgramSteps.h"
#include "app/Startup.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtChoosers.h"
#include "ui/QtMessagePresenter.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationName());
    RegisterJapaneseFontSubstitutions();

    QtMessagePresenter messages;
    InstallMessagePresenter(&messages);
    QtChoosers choosers;
    Choosers::install(&choosers);

    ProgramSteps steps;
    RunStartup(ApplicationName(),
               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), steps);
    return 0;
}
