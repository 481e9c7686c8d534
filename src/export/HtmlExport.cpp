/*
 * Writes a diary as one HTML page. head() gives the document start with a style built from the
 * look settings, day() gives one section per day ending in links to that day's attachment files,
 * and tail() closes the page. All diary text goes through HtmlEscaped, with line breaks turned
 * into <br>. Link targets lead from the output folder to the attachment folders and keep the file
 * names' raw bytes, percent-encoded.
 */
#include "export/HtmlExport.h"

#include "common/AttachmentFolder.h"
#include "common/PathBytes.h"
#include "common/WindowsText.h"
#include "export/ExportText.h"
#include "files/TreeWalks.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace {

QString cssColour(ColorRef colour)
{
    // Each channel becomes two lower-case hex digits, zero-padded: red 255, green 8, blue 0 gives
    // "#ff0800".
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(colour), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(colour), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(colour), 2, 16, QLatin1Char('0'));
}

// The face as a CSS string; the settings file can be edited by hand, so nothing in it may end
// the string or the style element.
QString cssString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // A quote, backslash, "<" or control character becomes a CSS hex escape ended by a space;
        // a quote becomes "\22 ", so neither the string nor "</style>" can be closed from inside.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('<') ||
            c.unicode() < 0x20)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// The generic family the face falls back to where it is not installed.
QString genericFamily(const QString& face)
{
    // The choice goes by name only: a face containing 明朝, or Mincho in any letter case, falls back
    // to serif, and any other face to sans-serif.
    return face.contains(QStringLiteral("明朝")) ||
                   face.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive)
               ? QStringLiteral("serif")
               : QStringLiteral("sans-serif");
}

QString htmlLines(const QString& text)
{
    // Each line is escaped on its own and the lines are joined with <br>, so CR LF, LF and a lone
    // CR all give the same break.
    QStringList lines = TextLines(text);
    for (QString& line : lines)
        line = HtmlEscaped(line);
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // These five characters cover both element text and quoted attribute values.
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

HtmlExport::HtmlExport(LookSettings look, QString dataFolder, QString outputFolder)
    : m_look(std::move(look)), m_dataFolder(std::move(dataFolder)),
      m_outputFolder(std::move(outputFolder))
{
}

QString HtmlExport::head() const
{
    // A size of zero or less leaves font-size out, so the browser's default applies; 12 gives "
    // font-size: 12pt;".
    const QString size =
        m_look.points > 0 ? QString::number(m_look.points) + QStringLiteral("pt") : QString();
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"ja\">\n"
                          "<head>\n"
                          "<meta charset=\"utf-8\">\n"
                          "<title>Velquist 日記</title>\n"
                          "<style>\n"
                          "body { background: %1; color: %2; font-family: %3, %4;%5 }\n"
                          "h2 { font-size: 1.2em; border-bottom: 1px solid; margin-top: 2em; }\n"
                          "h3 { font-size: 1.1em; }\n"
                          ".fields, .body, h3 { white-space: pre-wrap; }\n"
                          "</style>\n"
                          "</head>\n"
                          "<body>\n"
                          "<h1>Velquist 日記</h1>\n")
        .arg(cssColour(m_look.bodyColor), cssColour(m_look.fontColor), cssString(m_look.face),
             genericFamily(m_look.face),
             size.isEmpty() ? QString() : QStringLiteral(" font-size: ") + size + QLatin1Char(';'));
}

QString HtmlExport::day(const DiaryEntry& day) const
{
    QString out = QStringLiteral("<section>\n<h2>") + HtmlEscaped(DayHeading(day.dateId)) +
                  QStringLiteral("</h2>\n");
    // Title, short fields and body each appear only when they are not empty.
    if (!day.title.isEmpty())
        out += QStringLiteral("<h3>") + htmlLines(day.title) + QStringLiteral("</h3>\n");
    const QString fields = DayFieldsText(day);
    if (!fields.isEmpty())
        out +=
            QStringLiteral("<p class=\"fields\">") + htmlLines(fields) + QStringLiteral("</p>\n");
    if (!day.diary.isEmpty())
        out += QStringLiteral("<div class=\"body\">") + htmlLines(day.diary) +
               QStringLiteral("</div>\n");
    out += attachmentLinks(day.dateId);
    return out + QStringLiteral("</section>\n");
}

QString HtmlExport::tail() const
{
    return QStringLiteral("</body>\n</html>\n");
}

QString HtmlExport::attachmentLinks(const QString& dateId) const
{
    // Without a data folder no links are written.
    if (m_dataFolder.isEmpty())
        return QString();
    const QString folder = m_dataFolder + QLatin1Char('/') + AttachmentFolderName(dateId);
    FolderListing listing(PathBytesOfText(folder));
    QList<QByteArray> names;
    // Names starting with a dot are left out.
    while (listing.next()) {
        if (!listing.name().startsWith('.'))
            names.append(listing.name());
    }
    if (names.isEmpty())
        return QString();
    std::sort(names.begin(), names.end()); // the file system's order is no order at all
    // The folders' names and the files' names are the file system's bytes, percent-encoded as
    // they are, so that a CP932 name from the Windows version still leads to its file.
    const QByteArray relativeFolder =
        PathBytesOfText(QDir(m_outputFolder).relativeFilePath(folder));
    QString out = QStringLiteral("<ul class=\"files\">\n");
    for (const QByteArray& name : names) {
        // toPercentEncoding keeps '/' and unreserved bytes and encodes every other byte, so "a
        // b.png" becomes "a%20b.png" and the href is plain ASCII, which fromLatin1 reads as it is.
        const QByteArray href = (relativeFolder + '/' + name).toPercentEncoding("/");
        // The visible link text comes from ReadableFileName and is escaped; only the href keeps
        // the raw bytes.
        out += QStringLiteral("<li><a href=\"") + QString::fromLatin1(href) +
               QStringLiteral("\">") + HtmlEscaped(ReadableFileName(name)) +
               QStringLiteral("</a></li>\n");
    }
    return out + QStringLiteral("</ul>\n");
}
