#include "export/MarkdownImport.h"

#include "common/Dates.h"
#include "export/MarkdownExport.h"
#include "import/SourceFile.h"
#include "import/SourceText.h"
#include "store/SearchRequest.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

const QString crLf = QStringLiteral("\r\n");

// One written line decoded: its text and the line break its mark names (CR LF when unmarked).
struct DecodedLine
{
    QString text;
    QString lineBreak = crLf;
};

bool isAsciiPunctuation(QChar c)
{
    return c.unicode() < 0x80 && (c.isPunct() || c.isSymbol());
}

// Undoes MarkdownLine and the break marks for `written` (a line of a body, or one piece of a
// one-line text between "<br>"). A lone backslash at the very end is a hard break.
DecodedLine decodeLine(QStringView written)
{
    static const struct
    {
        QStringView reference;
        QChar character;
    } blanks[] = {{u"&#32;", QLatin1Char(' ')}, {u"&#9;", QLatin1Char('\t')}};
    DecodedLine decoded;
    qsizetype end = written.size();
    if (end > 0 && written[end - 1] == QLatin1Char('\\')) {
        // Escapes pair up from the left: an odd run of backslashes ends in a hard break.
        qsizetype run = 0;
        while (run < end && written[end - 1 - run] == QLatin1Char('\\'))
            ++run;
        if (run % 2 == 1)
            --end;
    }
    if (written.first(end).endsWith(u"&#10;")) {
        decoded.lineBreak = QStringLiteral("\n");
        end -= 5;
    } else if (written.first(end).endsWith(u"&#13;")) {
        decoded.lineBreak = QStringLiteral("\r");
        end -= 5;
    }
    for (qsizetype i = 0; i < end; ++i) {
        if (written[i] == QLatin1Char('\\') && i + 1 < end && isAsciiPunctuation(written[i + 1])) {
            decoded.text += written[++i];
            continue;
        }
        bool reference = false;
        for (const auto& blank : blanks) {
            if (written.sliced(i, end - i).startsWith(blank.reference)) {
                decoded.text += blank.character;
                i += blank.reference.size() - 1;
                reference = true;
                break;
            }
        }
        if (!reference)
            decoded.text += written[i];
    }
    return decoded;
}

// A text written on one line, its lines joined by "<br>" (a "<" of the text is escaped).
QString decodeOneLine(QStringView written)
{
    QString text;
    qsizetype start = 0;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == QLatin1Char('\\')) {
            ++i; // an escape and what it escapes
        } else if (written.sliced(i).startsWith(u"<br>")) {
            const DecodedLine line = decodeLine(written.sliced(start, i - start));
            text += line.text + line.lineBreak;
            i += 3;
            start = i + 1;
        }
    }
    return text + decodeLine(written.sliced(start)).text;
}

class MarkdownReader
{
public:
    MarkdownReader(const QString& text, QString shown) : m_shown(std::move(shown))
    {
        m_lines = text.split(QLatin1Char('\n'));
        // Every written line ends in LF; the piece after the last one is empty.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        // A trip through Windows may have made that CR LF; no line holds a CR of its own,
        // since the export marks a CR of the text as "&#13;".
        for (QString& line : m_lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
    }

    void read(ImportedDiary& diary)
    {
        if (m_lines.size() < 2 || m_lines[0] != QStringLiteral("# Velquist 日記") ||
            !m_lines[1].isEmpty()) {
            diary.unreadable.append(ImportPlace{
                m_shown, 1, 0,
                QStringLiteral("Velquist の Markdown 書き出しではありません（1 行目が「# Velquist "
                               "日記」ではありません）")});
            return;
        }
        m_at = 2;
        while (m_at < m_lines.size()) {
            const qsizetype heading = m_at;
            // The section runs to the next day's heading: no escaped line starts with "#".
            qsizetype end = m_at + 1;
            while (end < m_lines.size() && !m_lines[end].startsWith(QStringLiteral("## ")))
                ++end;
            ImportPlace failure;
            if (ImportedDay day; readDay(heading, end, day, failure)) {
                if (m_lineOfDay.contains(day.date)) {
                    diary.unreadable.append(
                        ImportPlace{m_shown, int(heading) + 1, 1,
                                    QStringLiteral("同じ日付が %1 行目にもあります")
                                        .arg(m_lineOfDay.value(day.date))});
                } else {
                    m_lineOfDay.insert(day.date, int(heading) + 1);
                    diary.days.append(day);
                }
            } else {
                diary.unreadable.append(failure);
            }
            m_at = end;
        }
    }

private:
    ImportPlace placeAt(qsizetype line, const QString& reason) const
    {
        return ImportPlace{m_shown, int(line) + 1, 0, reason};
    }

    // Reads lines [first, end) as one day's section.
    bool readDay(qsizetype first, qsizetype end, ImportedDay& day, ImportPlace& failure) const
    {
        const QString& heading = m_lines[first];
        if (!heading.startsWith(QStringLiteral("## "))) {
            failure = placeAt(first, QStringLiteral("日の見出し（## 日付）がありません"));
            return false;
        }
        // "2024/05/05(日) 令和6年 こどもの日": the DateID comes first.
        const QString dateId =
            decodeLine(QStringView(heading).sliced(3)).text.section(QLatin1Char('('), 0, 0);
        day.date = ParseDateId(dateId);
        if (!day.date.isValid() || MakeDateId(day.date) != dateId) {
            failure = placeAt(first, QStringLiteral("日付が読めません（%1）").arg(dateId));
            return false;
        }
        qsizetype at = first + 1;
        if (!blankAt(at, end)) {
            failure = placeAt(at, QStringLiteral("見出しのあとに空行がありません"));
            return false;
        }
        ++at;
        if (at < end && m_lines[at].startsWith(QStringLiteral("### "))) {
            day.title = decodeOneLine(QStringView(m_lines[at]).sliced(4));
            if (!blankAt(++at, end)) {
                failure = placeAt(at, QStringLiteral("タイトルのあとに空行がありません"));
                return false;
            }
            ++at;
        }
        if (at < end && m_lines[at].startsWith(QStringLiteral("- "))) {
            const auto& fields = SearchFields();
            QString* const values[] = {&day.weather, &day.free, &day.feel};
            int next = 2; // 天候, then 枠1, then 枠2, each at most once
            for (; at < end && m_lines[at].startsWith(QStringLiteral("- ")); ++at) {
                const QStringView item = QStringView(m_lines[at]).sliced(2);
                int field = next;
                while (field < 5 && !item.startsWith(fields[field].label + QStringLiteral("：")))
                    ++field;
                if (field == 5) {
                    failure = placeAt(at, QStringLiteral("天候・枠1・枠2 の行が読めません"));
                    return false;
                }
                *values[field - 2] = decodeOneLine(item.sliced(fields[field].label.size() + 1));
                next = field + 1;
            }
            if (!blankAt(at, end)) {
                failure = placeAt(at, QStringLiteral("天候・枠1・枠2 のあとに空行がありません"));
                return false;
            }
            ++at;
        }
        if (at == end)
            return true;
        // The body's lines, then the empty line that ends the section.
        if (!m_lines[end - 1].isEmpty()) {
            failure = placeAt(end - 1, QStringLiteral("本文のあとに空行がありません"));
            return false;
        }
        for (qsizetype line = at; line < end - 1; ++line) {
            const DecodedLine decoded = decodeLine(m_lines[line]);
            day.diary += decoded.text;
            if (line + 1 < end - 1)
                day.diary += decoded.lineBreak;
        }
        return true;
    }

    bool blankAt(qsizetype line, qsizetype end) const
    {
        return line < end && m_lines[line].isEmpty();
    }

    QStringList m_lines;
    const QString m_shown;
    qsizetype m_at = 0;
    QHash<QDate, int> m_lineOfDay;
};

} // namespace

bool LooksLikeMarkdownExport(const QByteArray& bytes)
{
    const QByteArray head = QStringLiteral("# Velquist 日記").toUtf8();
    return bytes.startsWith(head + '\n') || bytes.startsWith(head + "\r\n");
}

ImportedDiary ReadMarkdownExport(const QByteArray& path)
{
    ImportedDiary diary;
    diary.format = ImportFormat::Markdown;
    const std::optional<QString> text =
        ReadSourceText(path, Cp932Text::Refused, diary.unreadable, diary.notes);
    if (!text)
        return diary;
    MarkdownReader(*text, ShownPath(path)).read(diary);
    std::stable_sort(
        diary.days.begin(), diary.days.end(),
        [](const ImportedDay& one, const ImportedDay& other) { return one.date < other.date; });
    return diary;
}
