#include "export/CsvExport.h"

#include "export/ExportText.h"
#include "store/SearchRequest.h"

#include <QStringList>

namespace {

// A spreadsheet takes a cell starting with one of these as a formula (or, for tab and CR, hides
// where one starts); the apostrophe makes it show the text as text.
bool looksLikeFormula(const QString& text)
{
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

QString field(const QString& text)
{
    QString value = TextLines(text).join(QLatin1Char('\n'));
    if (looksLikeFormula(text))
        value.prepend(QLatin1Char('\''));
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')))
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

QString CsvExport::head() const
{
    QStringList headings{QStringLiteral("日付")};
    for (const SearchField& searchField : SearchFields())
        headings.append(searchField.label);
    return QChar(0xFEFF) + record(headings);
}

QString CsvExport::day(const DiaryEntry& day) const
{
    return record({day.dateId, day.title, day.diary, day.weather, day.free, day.feel});
}
