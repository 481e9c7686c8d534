#include "export/MarkdownExport.h"

#include "export/ExportText.h"

#include <QStringList>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString blankReference(QChar c)
{
    return c == QLatin1Char('\t') ? QStringLiteral("&#9;") : QStringLiteral("&#32;");
}

// Inline markup, entities, raw HTML, table pipes and heading marks.
bool isMarkup(QChar c)
{
    return QStringView(u"\\`*_[]<>&|~#").contains(c);
}

// A "-", "+" or "=" at the start of a line, or the "." or ")" after leading digits, would
// begin a list, a rule or a heading underline.
qsizetype blockMarkerAt(const QString& text)
{
    if (text.isEmpty())
        return -1;
    if (QStringView(u"-+=").contains(text[0]))
        return 0;
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 0x80)
        ++digits;
    if (digits > 0 && digits < text.size() &&
        (text[digits] == QLatin1Char('.') || text[digits] == QLatin1Char(')')))
        return digits;
    return -1;
}

// Lines of one paragraph-like block, each kept on its own line by a hard break ("\" at the
// end) when another line of text follows it; empty lines stay empty, ending the paragraph.
QString paragraphs(const QString& text)
{
    const QStringList lines = TextLines(text);
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += MarkdownLine(lines[i]);
        if (!lines[i].isEmpty() && i + 1 < lines.size() && !lines[i + 1].isEmpty())
            out += QLatin1Char('\\');
        out += QLatin1Char('\n');
    }
    return out + QLatin1Char('\n');
}

} // namespace

QString MarkdownLine(const QString& line)
{
    qsizetype first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    qsizetype end = line.size();
    while (end > first && isBlank(line[end - 1]))
        --end;
    QString out;
    for (qsizetype i = 0; i < first; ++i)
        out += blankReference(line[i]);
    const QString middle = line.mid(first, end - first);
    const qsizetype marker = blockMarkerAt(middle);
    for (qsizetype i = 0; i < middle.size(); ++i) {
        if (i == marker || isMarkup(middle[i]))
            out += QLatin1Char('\\');
        out += middle[i];
    }
    for (qsizetype i = end; i < line.size(); ++i)
        out += blankReference(line[i]);
    return out;
}

QString MarkdownExport::head() const
{
    return QStringLiteral("# Velquist 日記\n\n");
}

QString MarkdownExport::day(const DiaryEntry& day) const
{
    QString out =
        QStringLiteral("## ") + MarkdownLine(DayHeading(day.dateId)) + QStringLiteral("\n\n");
    if (!day.title.isEmpty()) {
        // A heading is one line; a line break stored in a title becomes an HTML break.
        QStringList lines = TextLines(day.title);
        for (QString& line : lines)
            line = MarkdownLine(line);
        out += QStringLiteral("### ") + lines.join(QStringLiteral("<br>")) + QStringLiteral("\n\n");
    }
    const QString fields = DayFieldsText(day);
    if (!fields.isEmpty())
        out += paragraphs(fields);
    if (!day.diary.isEmpty())
        out += paragraphs(day.diary);
    return out;
}
