#include "app/CommandLine.h"

#include "app/ApplicationIdentity.h"
#include "app/CommandArguments.h"
#include "app/EncryptionCommand.h"
#include "app/ExportCommand.h"
#include "app/ImportCommand.h"
#include "app/PasswordPrompt.h"
#include "app/WindowOptions.h"
#include "common/Messages.h"
#include "common/PathBytes.h"
#include "files/SafetyCopyFolders.h"
#include "ui/JapaneseFonts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// A script reads the command's own lines on standard error; Qt's notices about the session
// (no runtime folder in a plain ssh shell, for one) would only get in their way. Real
// failures still come through.
void keepOnlyFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

bool IsCommandLineRun(int argc, char* argv[])
{
    std::vector<char*> arguments(argv, argv + argc);
    return WithoutWindowOptions(argc, arguments.data()) > 1;
}

int RunCommandLine(int argc, char* argv[])
{
    // A command shows no window for them to act on, and "-platform" would ask for a display.
    argc = WithoutWindowOptions(argc, argv);
    // PDF pages are laid out with Qt's fonts, which need a GUI application; a command never
    // shows a window, so it needs no display either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepOnlyFailures);
    QGuiApplication app(argc, argv);
    SetApplicationIdentity();
    QGuiApplication::setApplicationVersion(QStringLiteral(VELQUIST_VERSION));
    RegisterJapaneseFontSubstitutions();

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Taken as the bytes given: Qt's arguments() would turn a name that is not UTF-8 into
    // another name. Qt has taken its own options out of argv by now.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given.append(PathTextOfBytes(QByteArray(argv[i])));
    const CommandArguments arguments = ParseCommandArguments(given);
    const QString program = ShownText(QFileInfo(given.constFirst()).fileName());
    switch (arguments.kind) {
    case CommandArguments::Kind::Help:
        out << CommandUsage(program);
        return ExitDone;
    case CommandArguments::Kind::Version:
        out << ApplicationName() << ' ' << QGuiApplication::applicationVersion() << '\n';
        return ExitDone;
    case CommandArguments::Kind::Invalid:
        err << ShownText(arguments.error) << '\n' << MoreHelpText(program) << '\n';
        return ExitBadArguments;
    case CommandArguments::Kind::Export:
    case CommandArguments::Kind::Import:
    case CommandArguments::Kind::Encrypt:
    case CommandArguments::Kind::Decrypt:
        break;
    }
    TerminalPasswordPrompt prompt;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (arguments.kind == CommandArguments::Kind::Import)
        return RunImportCommand(
            arguments.importRequest, documents,
            SafetyCopyRoot(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)),
            prompt, out, err);
    if (arguments.kind == CommandArguments::Kind::Export)
        return RunExportCommand(arguments.request, documents, prompt, out, err);
    return RunEncryptionCommand(arguments.kind == CommandArguments::Kind::Encrypt,
                                arguments.dataFolder, documents, ApplicationName(), prompt, out,
                                err);
}
