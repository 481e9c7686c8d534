#pragma once

#include "export/ExportFormat.h"

#include <QString>
#include <QStringList>

// What the command line asks for, read from the program's arguments. The paths are the bytes
// given, in text that keeps every one of them (PathBytes).
struct ExportRequest
{
    ExportFormat format = ExportFormat::Markdown;
    QString output;     // "-" for standard output
    QString from;       // a DateID, or empty for the first day
    QString to;         // a DateID, or empty for the last day
    QString dataFolder; // empty for the usual one in the Documents folder
};

struct CommandArguments
{
    enum class Kind
    {
        Help,
        Version,
        Export,
        Encrypt,
        Decrypt,
        Invalid,
    };
    Kind kind = Kind::Invalid;
    ExportRequest request; // for Export
    QString error;         // for Invalid, in Japanese
    QString dataFolder;    // for Encrypt and Decrypt: empty for the usual one
};

// `arguments` the program's name first, each decoded by PathTextOfBytes (QCoreApplication
// would lose the bytes of a name that is not UTF-8).
CommandArguments ParseCommandArguments(const QStringList& arguments);

// The usage text --help prints, for the program started as `program` (its file name: the build
// makes Velquist, the package installs velquist).
QString CommandUsage(const QString& program);

// The line a wrong command line ends with, pointing at --help.
QString MoreHelpText(const QString& program);
