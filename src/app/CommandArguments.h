#pragma once

#include "export/ExportFormat.h"
#include "files/ImportJoin.h"
#include "import/ImportFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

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

struct ImportRequest
{
    QString source;                     // the file or folder to read in
    std::optional<ImportFormat> format; // nullopt: recognised from what is there
    QString dataFolder;                 // empty for the usual one in the Documents folder
    std::optional<ImportChoice> choice; // --join or --skip; nullopt when neither was given
    bool dryRun = false;                // only show what would be done
};

struct CommandArguments
{
    enum class Kind
    {
        Help,
        Version,
        Export,
        Import,
        Encrypt,
        Decrypt,
        Invalid,
    };
    Kind kind = Kind::Invalid;
    ExportRequest request;       // for Export
    ImportRequest importRequest; // for Import
    QString error;               // for Invalid, in Japanese
    QString dataFolder;          // for Encrypt and Decrypt: empty for the usual one
};

// `arguments` the program's name first, each decoded by PathTextOfBytes (QCoreApplication
// would lose the bytes of a name that is not UTF-8).
CommandArguments ParseCommandArguments(const QStringList& arguments);

// The usage text --help prints, for the program started as `program` (its file name: the build
// makes Velquist, the package installs velquist).
QString CommandUsage(const QString& program);

// The line a wrong command line ends with, pointing at --help.
QString MoreHelpText(const QString& program);
