/*
 * Writes, reads and removes the unfinished-job record, a text file of key=value lines with
 * percent-encoded values, kept in the parent of the safety root. One table turns a job kind into
 * its letter and back. Paths are stored as the file system's bytes. Reading skips lines without
 * "=" and unknown keys, and a repeated key takes its last value. It requires a known job letter, a
 * data path and a backup path, while settings defaults to off.
 */
#include "files/UnfinishedJob.h"

#include "common/PrivateFiles.h"
#include "common/WholeFile.h"
#include "files/Paths.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>

namespace {

struct KindLetter
{
    JobKind kind;
    char letter;
};
constexpr KindLetter kKindLetters[] = {
    {JobKind::NewBackup, 'D'},
    {JobKind::UpdateBackup, 'B'},
    {JobKind::Restore, 'R'},
};

// Paths are stored as their bytes, percent-encoded: a name need not be UTF-8 and may hold a
// line break.
QByteArray Line(const char* key, const QByteArray& value)
{
    // Percent-encoding leaves only letters, digits and "-._~" unencoded, so a value can never hold
    // a raw "=" or line break that would upset the parsing.
    return QByteArray(key) + '=' + value.toPercentEncoding() + '\n';
}

QByteArray PathBytes(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

char JobKindLetter(JobKind kind)
{
    for (const KindLetter& each : kKindLetters) {
        if (each.kind == kind)
            return each.letter;
    }
    // Falls back to the first kind's letter.
    return kKindLetters[0].letter; // every kind is in the table
}

std::optional<JobKind> JobKindFromLetter(char letter)
{
    for (const KindLetter& each : kKindLetters) {
        if (each.letter == letter)
            return each.kind;
    }
    return std::nullopt;
}

QString UnfinishedJobFile(const QString& safetyRoot)
{
    if (safetyRoot.isEmpty())
        return {};
    // The record sits beside the safety folder rather than inside it.
    return ParentOf(safetyRoot) + QStringLiteral("/unfinished-job");
}

bool RecordUnfinishedJob(const QString& file, const UnfinishedJob& job, QString* error)
{
    if (!MakePrivateFolderPath(ParentOf(file))) {
        if (error)
            *error = QStringLiteral("フォルダを作れません：%1").arg(ParentOf(file));
        return false;
    }
    const QByteArray text = Line("job", QByteArray(1, JobKindLetter(job.kind))) +
                            Line("data", PathBytes(job.dataFolder)) +
                            Line("backup", PathBytes(job.backupFolder)) +
                            Line("settings", job.settingsToo ? "1" : "0");
    return ReplaceWholeFile(file, text, error);
}

std::optional<UnfinishedJob> ReadUnfinishedJob(const QString& file)
{
    const std::optional<QByteArray> text = ReadWholeFile(file);
    if (!text)
        return std::nullopt;
    UnfinishedJob job;
    std::optional<JobKind> kind;
    bool hasData = false;
    bool hasBackup = false;
    // Values are decoded only after the text is split, so an encoded line break in a path stays
    // inside its value.
    for (const QByteArray& line : text->split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(line.mid(equals + 1));
        // A job value that is not exactly one character, or a letter outside the table, leaves the
        // kind unset, and the record is then rejected.
        if (key == "job" && value.size() == 1) {
            kind = JobKindFromLetter(value[0]);
        } else if (key == "data") {
            job.dataFolder = QFile::decodeName(value);
            hasData = true;
        } else if (key == "backup") {
            job.backupFolder = QFile::decodeName(value);
            hasBackup = true;
        } else if (key == "settings") {
            // Any value other than "1" reads as false.
            job.settingsToo = value == "1";
        }
    }
    if (!kind || !hasData || !hasBackup)
        return std::nullopt;
    job.kind = *kind;
    return job;
}

bool ClearUnfinishedJob(const QString& file)
{
    // A record that is already missing counts as removed.
    return std::remove(QFile::encodeName(file).constData()) == 0 || errno == ENOENT;
}
