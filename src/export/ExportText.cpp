/*
 * Provides the shared pieces each export format builds a day from: line splitting, the day's
 * heading, its labelled short fields and the export's totals. Era texts for headings are cached
 * per thread, by year.
 */
#include "export/ExportText.h"

#include "common/CharacterCount.h"
#include "common/Dates.h"
#include "common/HolidayName.h"
#include "store/SearchRequest.h"

#include <QHash>

QStringList TextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // For "a\r\nb\n" the CR LF counts as one break and the LF as another, giving "a", "b" and an
    // empty last line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QString DayHeading(const QString& dateId)
{
    const QDate date = ParseDateId(dateId);
    // Round-tripping through MakeDateId rejects text that parses to a date but is not written as a
    // DateID; such text is returned unchanged.
    if (!date.isValid() || MakeDateId(date) != dateId)
        return dateId;
    QString heading = dateId + QLatin1Char('(') + WeekdayNameOf(date) + QLatin1Char(')');
    // ICU builds a calendar and a formatter for every era text, and an export has many days
    // of few years.
    thread_local QHash<int, QString> eraTexts;
    auto era = eraTexts.find(date.year());
    if (era == eraTexts.end())
        era = eraTexts.insert(date.year(), EraYearText(date.year()));
    // An empty era text adds nothing, not even the space.
    if (!era->isEmpty())
        heading += QLatin1Char(' ') + *era;
    const QString holiday = HolidayName(date);
    if (!holiday.isEmpty())
        heading += QLatin1Char(' ') + holiday;
    return heading;
}

QList<LabelledField> FilledShortFields(const DiaryEntry& day)
{
    const auto& fields = SearchFields();
    QList<LabelledField> filled;
    // SearchFields entries 2, 3 and 4 supply the labels for weather, free and feel, in that order.
    for (const LabelledField& field :
         {LabelledField{fields[2].label, day.weather}, LabelledField{fields[3].label, day.free},
          LabelledField{fields[4].label, day.feel}}) {
        if (!field.value.isEmpty())
            filled.append(field);
    }
    return filled;
}

QString DayFieldsText(const DiaryEntry& day)
{
    QStringList parts;
    for (const LabelledField& field : FilledShortFields(day))
        parts.append(field.label + QStringLiteral("：") + field.value);
    return parts.join(QStringLiteral("　"));
}

ExportTotals CountExport(const QList<DiaryEntry>& days)
{
    ExportTotals totals;
    totals.days = days.size();
    // Only the bodies are counted; titles and short fields are not.
    for (const DiaryEntry& day : days)
        totals.characters += CountCharacters(day.diary);
    return totals;
}
