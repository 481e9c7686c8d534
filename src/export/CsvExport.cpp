#include "export/CsvExport.h"

#include "store/SearchRequest.h"

#include <QStringList>

namespace {

QString field(const QString& text)
{
    QString value = text;
    if (CsvNeedsGuard(text))
        value.prepend(QLatin1Char('\''));
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString record(const QStringList& fields)
{
    QStringList written;
    for (const QString& text : fields)
        written.append(field(text));
    return written.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

bool CsvNeedsGuard(const QString& text)
{
    // A spreadsheet takes a cell starting with one of these as a formula (or, for tab and CR,
    // hides where one starts). Apostrophes before one are guarded too, so that a reader can
    // take exactly one guard away again.
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char('\''))
        ++first;
    return first < text.size() && QStringView(u"=+-@\t\r").contains(text[first]);
}

QStringList CsvHeadings()
{
    QStringList headings{QStringLiteral("日付")};
    for (const SearchField& searchField : SearchFields())
        headings.append(searchField.label);
    return headings;
}

QString CsvExport::head() const
{
    return QChar(0xFEFF) + record(CsvHeadings());
}

QString CsvExport::day(const DiaryEntry& day) const
{
    return record({day.dateId, day.title, day.diary, day.weather, day.free, day.feel});
}
