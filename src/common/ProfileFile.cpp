#include "common/ProfileFile.h"

#include "common/LeadingNumber.h"

#include <QFile>
#include <QSaveFile>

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

QString unquotedValue(const QString& line)
{
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 &&
        ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
         (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
        value = value.mid(1, value.size() - 2);
    }
    return value.left(MaxValueLength);
}

struct KeyLocation
{
    qsizetype sectionLine = -1; // index of the "[SECTION]" line, -1 when the section is missing
    qsizetype keyLine = -1;     // index of the key's line, -1 when the key is missing
    qsizetype lastEntry = -1;   // last non-blank line of the section (the header when empty)
};

KeyLocation locate(const QStringList& lines, const QString& section, const QString& key)
{
    KeyLocation where;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (inside)
                break; // the first section of that name is the one that counts
            inside = sameName(*name, section);
            if (inside)
                where.sectionLine = where.lastEntry = i;
            continue;
        }
        if (!inside)
            continue;
        if (!lines[i].trimmed().isEmpty())
            where.lastEntry = i;
        if (where.keyLine < 0) {
            const auto name = keyName(lines[i]);
            if (name && sameName(*name, key))
                where.keyLine = i;
        }
    }
    return where;
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

bool ProfileFile::readLines(QStringList& lines) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

QString ProfileFile::getString(const QString& section, const QString& key,
                               const QString& fallback) const
{
    QStringList lines;
    if (!readLines(lines))
        return fallback;
    const KeyLocation where = locate(lines, section, key);
    return where.keyLine < 0 ? fallback : unquotedValue(lines[where.keyLine]);
}

int ProfileFile::getInt(const QString& section, const QString& key, int fallback) const
{
    QStringList lines;
    if (!readLines(lines))
        return fallback;
    const KeyLocation where = locate(lines, section, key);
    return where.keyLine < 0 ? fallback : LeadingNumber(unquotedValue(lines[where.keyLine]));
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines;
    if (QFile::exists(m_path) && !readLines(lines)) {
        m_error = QStringLiteral("%1 を読み込めません。").arg(m_path);
        return false;
    }
    const KeyLocation where = locate(lines, section, key);
    if (where.keyLine >= 0) {
        lines[where.keyLine] = *keyName(lines[where.keyLine]) + QLatin1Char('=') + value;
    } else if (where.sectionLine >= 0) {
        lines.insert(where.lastEntry + 1, key + QLatin1Char('=') + value);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(key + QLatin1Char('=') + value);
    }

    QSaveFile file(m_path);
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // commit() alone misses a write that the disk cut short while flushing: flush is checked.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

bool ProfileFile::writeInt(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}
