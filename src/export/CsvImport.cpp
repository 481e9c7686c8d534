/*
 * Reads back the CSV that the export writes. The decoded text is split into records by CsvReader;
 * the first record must equal the headings, and each later record becomes one day once its field
 * count, date and uniqueness are checked. Problems go to diary.unreadable with line and column; a
 * bad record is skipped, while a record that cannot be parsed ends the reading. Each field loses
 * the formula guard's apostrophe, and the days come out ordered by date.
 */
#include "export/CsvImport.h"

#include "common/Dates.h"
#include "export/CsvExport.h"
#include "import/SourceFile.h"
#include "import/SourceText.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

struct Record
{
    int line = 0; // where the record starts
    QStringList fields;
};

// Splits CSV text into records (RFC 4180; a record may end in CR LF or LF). False with
// `failure` at the first place that is not CSV.
class CsvReader
{
public:
    // m_text is held by reference, so the text must outlive the reader.
    CsvReader(const QString& text, QString shown) : m_text(text), m_shown(std::move(shown)) {}

    bool next(Record& record, ImportPlace& failure)
    {
        // The line is taken before reading, so a record whose quoted fields span several lines
        // reports its first line.
        record = Record{m_line, {}};
        QString field;
        for (;;) {
            // A field counts as quoted only when its very first character is a quote.
            if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('"')) {
                if (!quoted(field, failure))
                    return false;
            } else {
                // An unquoted field runs to a comma, a line end, the end of the text or a stray
                // quote.
                while (m_at < m_text.size() && !isEnd(m_text[m_at]) &&
                       m_text[m_at] != QLatin1Char(',') && m_text[m_at] != QLatin1Char('"'))
                    field += m_text[m_at++];
                if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('"')) {
                    failure =
                        placeHere(QStringLiteral("引用符で囲まれていない項目に引用符があります"));
                    return false;
                }
            }
            // Empty fields are appended too: "a,,b" gives three fields, and an empty line gives
            // one empty field.
            record.fields.append(field);
            field.clear();
            if (m_at < m_text.size() && m_text[m_at] == QLatin1Char(',')) {
                ++m_at;
                continue;
            }
            // After the last field, m_at stands at CR, LF or the end of the text, since every
            // other stopping character is handled above.
            skipRecordEnd();
            return true;
        }
    }

    bool atEnd() const { return m_at >= m_text.size(); }

private:
    static bool isEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

    // A quoted field: everything up to the lone closing quote, line breaks as they are.
    bool quoted(QString& field, ImportPlace& failure)
    {
        // Taken at the opening quote, so an unclosed quote is reported where it began rather than
        // at the end of the text.
        const ImportPlace opening = placeHere(QStringLiteral("引用符が閉じていません"));
        ++m_at;
        for (;;) {
            const qsizetype quote = m_text.indexOf(QLatin1Char('"'), m_at);
            if (quote < 0) {
                failure = opening;
                return false;
            }
            // Everything up to the next quote is kept as is, line breaks included; countLines
            // keeps the line and column of later reports right.
            const QStringView piece = QStringView(m_text).sliced(m_at, quote - m_at);
            countLines(piece);
            field += piece;
            m_at = quote + 1;
            // A doubled quote stands for one literal quote, and the field goes on.
            if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('"')) {
                field += QLatin1Char('"');
                ++m_at;
                continue;
            }
            // After the closing quote only a comma, a line end or the end of the text may follow:
            // "ab"c fails here.
            if (m_at < m_text.size() && m_text[m_at] != QLatin1Char(',') && !isEnd(m_text[m_at])) {
                failure = placeHere(QStringLiteral("閉じた引用符のあとに余計な文字があります"));
                return false;
            }
            return true;
        }
    }

    void skipRecordEnd()
    {
        // Takes CR LF, a lone CR or a lone LF as one record end; the line count rises even at the
        // end of the text.
        if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('\r'))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('\n'))
            ++m_at;
        ++m_line;
        m_lineStart = m_at;
    }

    void countLines(QStringView piece)
    {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            // An LF counts a line, and so does a CR not followed by LF, so CR LF counts once; the
            // line start is turned from a position in the view into an index in m_text.
            if (piece[i] == QLatin1Char('\n') ||
                (piece[i] == QLatin1Char('\r') &&
                 (i + 1 >= piece.size() || piece[i + 1] != QLatin1Char('\n')))) {
                ++m_line;
                m_lineStart = (piece.data() - m_text.data()) + i + 1;
            }
        }
    }

    ImportPlace placeHere(const QString& reason) const
    {
        // The column is 1-based: m_at at the line's start gives column 1.
        return ImportPlace{m_shown, m_line, int(m_at - m_lineStart) + 1, reason};
    }

    const QString& m_text;
    const QString m_shown;
    qsizetype m_at = 0;
    qsizetype m_lineStart = 0;
    int m_line = 1;
};

// The field as the export had it before the formula guard.
QString unguarded(const QString& field)
{
    // Removes one apostrophe only when the rest would itself need the guard: "'=1" gives "=1",
    // "''=1" gives "'=1", and "'abc" stays as it is.
    return field.startsWith(QLatin1Char('\'')) && CsvNeedsGuard(field.mid(1)) ? field.mid(1)
                                                                              : field;
}

} // namespace

bool LooksLikeCsvExport(const QByteArray& bytes)
{
    // Compared as UTF-8 bytes, with or without the byte-order mark the export writes.
    const QByteArray heading = CsvHeadings().join(QLatin1Char(',')).toUtf8();
    return bytes.startsWith("\xEF\xBB\xBF" + heading) || bytes.startsWith(heading);
}

ImportedDiary ReadCsvExport(const QByteArray& path)
{
    ImportedDiary diary;
    diary.format = ImportFormat::Csv;
    const QString shown = ShownPath(path);
    const std::optional<QString> text =
        ReadSourceText(path, Cp932Text::Accepted, diary.unreadable, diary.notes);
    // Without decoded text the diary goes back with no days.
    if (!text)
        return diary;

    CsvReader reader(*text, shown);
    Record record;
    ImportPlace failure;
    // The first record must be the heading row; if it cannot be parsed, nothing after it is read.
    if (!reader.next(record, failure)) {
        diary.unreadable.append(failure);
        return diary;
    }
    // All six names must match exactly and in order; column 0 marks the whole line.
    if (record.fields != CsvHeadings()) {
        diary.unreadable.append(ImportPlace{
            shown, 1, 0,
            QStringLiteral(
                "Velquist の CSV 書き出しではありません（見出しの行が「%1」ではありません）")
                .arg(CsvHeadings().join(QLatin1Char(',')))});
        return diary;
    }
    QHash<QDate, int> lineOfDay;
    while (!reader.atEnd()) {
        if (!reader.next(record, failure)) {
            diary.unreadable.append(failure);
            break; // where a quote went wrong, no later record can be trusted
        }
        // A blank line parses as a single empty field.
        if (record.fields == QStringList{QString()})
            continue; // an empty line
        if (record.fields.size() != 6) {
            diary.unreadable.append(
                ImportPlace{shown, record.line, 0,
                            QStringLiteral("項目が %1 個あります（6 個のはずです）")
                                .arg(record.fields.size())});
            continue;
        }
        const QDate date = ParseDateId(record.fields[0]);
        // A date counts only when MakeDateId writes it back as exactly the same text, so forms
        // that ParseDateId tolerates but the export never writes are refused.
        if (!date.isValid() || MakeDateId(date) != record.fields[0]) {
            diary.unreadable.append(
                ImportPlace{shown, record.line, 1,
                            QStringLiteral("日付が読めません（%1）").arg(record.fields[0])});
            continue;
        }
        // The first record for a date is kept; a later one is reported with the line of the first.
        if (lineOfDay.contains(date)) {
            diary.unreadable.append(ImportPlace{
                shown, record.line, 1,
                QStringLiteral("同じ日付が %1 行目にもあります").arg(lineOfDay.value(date))});
            continue;
        }
        lineOfDay.insert(date, record.line);
        ImportedDay day;
        day.date = date;
        day.title = unguarded(record.fields[1]);
        day.diary = unguarded(record.fields[2]);
        day.weather = unguarded(record.fields[3]);
        day.free = unguarded(record.fields[4]);
        day.feel = unguarded(record.fields[5]);
        diary.days.append(day);
    }
    // Dates are unique by now, so the order follows from the dates alone, whatever the order of
    // the records in the file.
    std::stable_sort(
        diary.days.begin(), diary.days.end(),
        [](const ImportedDay& one, const ImportedDay& other) { return one.date < other.date; });
    return diary;
}
