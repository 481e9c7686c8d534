#include "common/ProfileFile.h"

#include "common/PathBytes.h"
#include "common/ProfileLines.h"
#include "common/TextFields.h"
#include "common/WholeFile.h"

#include <QFile>

#include <optional>

namespace {

constexpr qsizetype MaxValueLength = 4095;

// "[NAME]" with blanks allowed around the brackets; nullopt when the line is no section line.
std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or nullopt for lines without "=".
std::optional<QString> keyName(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

// The value as reading gives it, before the cut to the longest value.
QString storedValue(const QString& line)
{
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 &&
        ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
         (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString unquotedValue(const QString& line)
{
    return storedValue(line).left(MaxValueLength);
}

bool readLines(const QString& path, ProfileLines& profile)
{
    // A data folder named on the command line need not have a UTF-8 name.
    QFile file;
    if (!OpenPathForReading(file, path))
        return false;
    profile = DecodeProfileLines(file.readAll());
    return true;
}

struct KeyLocation
{
    qsizetype sectionLine = -1; // index of the "[SECTION]" line, -1 when the section is missing
    qsizetype keyLine = -1;     // index of the key's line, -1 when the key is missing
    qsizetype lastEntry = -1;   // last non-blank line of the section (the header when empty)
};

KeyLocation locate(const QList<ProfileLine>& lines, const QString& section, const QString& key)
{
    KeyLocation where;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i].text;
        if (const auto name = sectionName(line)) {
            if (inside)
                break; // the first section of that name is the one that counts
            inside = sameName(*name, section);
            if (inside)
                where.sectionLine = where.lastEntry = i;
            continue;
        }
        if (!inside)
            continue;
        if (!line.trimmed().isEmpty())
            where.lastEntry = i;
        if (where.keyLine < 0) {
            const auto name = keyName(line);
            if (name && sameName(*name, key))
                where.keyLine = i;
        }
    }
    return where;
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::getString(const QString& section, const QString& key,
                               const QString& fallback) const
{
    ProfileLines profile;
    if (!readLines(m_path, profile))
        return fallback;
    const KeyLocation where = locate(profile.lines, section, key);
    return where.keyLine < 0 ? fallback : unquotedValue(profile.lines[where.keyLine].text);
}

int ProfileFile::getInt(const QString& section, const QString& key, int fallback) const
{
    ProfileLines profile;
    if (!readLines(m_path, profile))
        return fallback;
    const KeyLocation where = locate(profile.lines, section, key);
    return where.keyLine < 0 ? fallback
                             : LeadingNumber(unquotedValue(profile.lines[where.keyLine].text));
}

bool ProfileFile::acceptsValue(const QString& value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return true;
    m_error = QStringLiteral("改行を含む値は設定ファイルに書き込めません。");
    return false;
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!acceptsValue(value))
        return false;
    ProfileLines profile;
    if (QFile::exists(m_path) && !readLines(m_path, profile)) {
        m_error = QStringLiteral("%1 を読み込めません。").arg(m_path);
        return false;
    }
    QList<ProfileLine>& lines = profile.lines;
    const KeyLocation where = locate(lines, section, key);
    if (where.keyLine >= 0) {
        // A line that already holds the value stays exactly as it is.
        ProfileLine& line = lines[where.keyLine];
        if (storedValue(line.text) != value) {
            line.text = *keyName(line.text) + QLatin1Char('=') + value;
            line.bytes.reset();
        }
    } else if (where.sectionLine >= 0) {
        lines.insert(where.lastEntry + 1, NewProfileLine(profile, key + QLatin1Char('=') + value));
    } else {
        lines.append(NewProfileLine(profile, QLatin1Char('[') + section + QLatin1Char(']')));
        lines.append(NewProfileLine(profile, key + QLatin1Char('=') + value));
    }

    QString error;
    if (!ReplaceWholeFile(m_path, EncodeProfileLines(profile), &error)) {
        m_error = error;
        return false;
    }
    m_error.clear();
    return true;
}

bool ProfileFile::writeInt(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}
