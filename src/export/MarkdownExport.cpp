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

// The references that mark a line break other than the diary's own CR LF at the end of the
// line it ends; Markdown shows them as the break they are.
const QString lfMark = QStringLiteral("&#10;");
const QString crMark = QStringLiteral("&#13;");

// Each line of `text` escaped, with the mark of the line break that ends it.
QStringList markedLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        QString line = MarkdownLine(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        else
            line += c == QLatin1Char('\n') ? lfMark : crMark;
        lines.append(line);
        start = i + 1;
    }
    lines.append(MarkdownLine(text.mid(start)));
    return lines;
}

// A text on one line of Markdown (a heading, an item of a list): its lines joined by breaks.
QString oneLine(const QString& text)
{
    return markedLines(text).join(QStringLiteral("<br>"));
}

// Lines of one paragraph-like block, each kept on its own line by a hard break ("\" at the
// end) when another line of text follows it; empty lines stay empty, ending the paragraph.
QString paragraphs(const QString& text)
{
    const QStringList lines = markedLines(text);
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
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
    // A heading is one line; a line break stored in a title becomes an HTML break.
    if (!day.title.isEmpty())
        out += QStringLiteral("### ") + oneLine(day.title) + QStringLiteral("\n\n");
    const QString fields = MarkdownFieldsList(day);
    if (!fields.isEmpty())
        out += fields + QLatin1Char('\n');
    if (!day.diary.isEmpty())
        out += paragraphs(day.diary);
    return out;
}

QString MarkdownFieldsList(const DiaryEntry& day)
{
    QString list;
    for (const LabelledField& field : FilledShortFields(day))
        list += QStringLiteral("- ") + field.label + QStringLiteral("：") + oneLine(field.value) +
                QLatin1Char('\n');
    return list;
}
