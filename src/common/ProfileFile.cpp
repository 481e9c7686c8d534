#include "common/ProfileFile.h"

#include "common/LeadingNumber.h"
#include "common/WholeFile.h"
#include "common/WindowsText.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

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

// One line of the file. A line that is neither UTF-8 nor CP932 keeps its bytes and is
// written back as it was until it is replaced, so no replacement character reaches the disk.
struct Line
{
    QString text;
    QByteArray undecoded;
};

QList<Line> linesOf(const QString& text)
{
    QList<Line> lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append({line, {}});
    }
    return lines;
}

// Mixed or damaged text (a hand edit in another encoding): each line on its own.
QList<Line> linesOneByOne(const QByteArray& bytes)
{
    QList<Line> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        std::optional<QString> text = DecodeUtf8(line);
        if (!text)
            text = DecodeCp932(line);
        lines.append(text ? Line{*text, {}} : Line{QString::fromUtf8(line), line});
    }
    return lines;
}

// The file as this program writes it (UTF-8, a byte order mark allowed) or as the Windows
// version writes it (CP932, or UTF-16LE behind a byte order mark).
QList<Line> decodeLines(const QByteArray& bytes)
{
    QList<Line> lines;
    if (bytes.startsWith("\xFF\xFE")) {
        QByteArray units = bytes.mid(2);
        units.chop(units.size() % 2); // half a code unit: a file cut short
        lines = linesOf(QStringDecoder(QStringDecoder::Utf16LE).decode(units));
    } else {
        const bool markedUtf8 = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArray body = markedUtf8 ? bytes.mid(3) : bytes;
        std::optional<QString> text = DecodeUtf8(body);
        if (!text && !markedUtf8)
            text = DecodeCp932(body);
        lines = text ? linesOf(*text) : linesOneByOne(body);
    }
    if (!lines.isEmpty() && lines.last().text.isEmpty() && lines.last().undecoded.isEmpty())
        lines.removeLast(); // the line break that ends the file
    return lines;
}

bool readLines(const QString& path, QList<Line>& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = decodeLines(file.readAll());
    return true;
}

struct KeyLocation
{
    qsizetype sectionLine = -1; // index of the "[SECTION]" line, -1 when the section is missing
    qsizetype keyLine = -1;     // index of the key's line, -1 when the key is missing
    qsizetype lastEntry = -1;   // last non-blank line of the section (the header when empty)
};

KeyLocation locate(const QList<Line>& lines, const QString& section, const QString& key)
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

QByteArray encodeLines(const QList<Line>& lines)
{
    QByteArray bytes;
    for (const Line& line : lines) {
        bytes += line.undecoded.isEmpty() ? line.text.toUtf8() : line.undecoded;
        bytes += '\n';
    }
    return bytes;
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::getString(const QString& section, const QString& key,
                               const QString& fallback) const
{
    QList<Line> lines;
    if (!readLines(m_path, lines))
        return fallback;
    const KeyLocation where = locate(lines, section, key);
    return where.keyLine < 0 ? fallback : unquotedValue(lines[where.keyLine].text);
}

int ProfileFile::getInt(const QString& section, const QString& key, int fallback) const
{
    QList<Line> lines;
    if (!readLines(m_path, lines))
        return fallback;
    const KeyLocation where = locate(lines, section, key);
    return where.keyLine < 0 ? fallback : LeadingNumber(unquotedValue(lines[where.keyLine].text));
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
    QList<Line> lines;
    if (QFile::exists(m_path) && !readLines(m_path, lines)) {
        m_error = QStringLiteral("%1 を読み込めません。").arg(m_path);
        return false;
    }
    const KeyLocation where = locate(lines, section, key);
    if (where.keyLine >= 0) {
        Line& line = lines[where.keyLine];
        line = {*keyName(line.text) + QLatin1Char('=') + value, {}};
    } else if (where.sectionLine >= 0) {
        lines.insert(where.lastEntry + 1, {key + QLatin1Char('=') + value, {}});
    } else {
        lines.append({QLatin1Char('[') + section + QLatin1Char(']'), {}});
        lines.append({key + QLatin1Char('=') + value, {}});
    }

    QString error;
    if (!ReplaceWholeFile(m_path, encodeLines(lines), &error)) {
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
