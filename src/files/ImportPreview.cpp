/*
 * Reads the diary's rows for every source day in a single query and measures the source against
 * them. StoredDaysOf aligns the rows with the source's day order, and PreviewImport counts with
 * the same StandingOf the import uses. On an unchanged diary, the preview therefore decides each
 * day as the write would.
 */
#include "files/ImportPreview.h"

#include "common/Dates.h"
#include "store/Diary.h"

#include <QHash>

DiaryRead<QList<std::optional<StoredTexts>>> StoredDaysOf(const Diary& diary,
                                                          const ImportedDiary& source)
{
    QStringList dateIds;
    dateIds.reserve(source.days.size());
    for (const ImportedDay& day : source.days)
        dateIds.append(MakeDateId(day.date));
    const DiaryRead<QList<DiaryEntry>> read = diary.daysByDateId(dateIds);
    if (!read.ok())
        return read.error();
    // Rows are keyed by date id. A day with no row gets nullopt, and two source days on the same
    // date both get the same row.
    QHash<QString, StoredTexts> stored;
    for (const DiaryEntry& entry : read.value())
        stored.insert(entry.dateId,
                      StoredTexts{entry.title, entry.diary, entry.weather, entry.free, entry.feel});
    QList<std::optional<StoredTexts>> days;
    days.reserve(dateIds.size());
    for (const QString& dateId : dateIds) {
        const auto found = stored.constFind(dateId);
        days.append(found == stored.cend() ? std::nullopt
                                           : std::optional<StoredTexts>(found.value()));
    }
    return days;
}

DiaryRead<ImportPreview> PreviewImport(const Diary& diary, const ImportedDiary& source,
                                       int startYear, QDate today)
{
    const DiaryRead<QList<std::optional<StoredTexts>>> stored = StoredDaysOf(diary, source);
    if (!stored.ok())
        return stored.error();
    ImportPreview preview;
    preview.days = source.days.size();
    preview.first = source.firstDate();
    preview.last = source.lastDate();
    preview.startYear = startYear;
    const QString separator = source.format ? ImportSeparatorLine(*source.format) : QString();
    for (qsizetype i = 0; i < source.days.size(); ++i) {
        const ImportedDay& day = source.days[i];
        preview.attachments += day.attachments.size();
        switch (StandingOf(stored.value()[i], TextsOfImportedDay(day), separator)) {
        case ImportStanding::New:
            ++preview.newDays;
            break;
        case ImportStanding::Same:
            ++preview.sameDays;
            // Same days are counted in daysWithText too, so sameDays is a part of it.
            [[fallthrough]];
        case ImportStanding::WithText:
            ++preview.daysWithText;
            preview.attachmentsOfDaysWithText += day.attachments.size();
            break;
        }
        // A startYear of 0 means no first year is set, so no day falls before it.
        if (startYear > 0 && day.date.year() < startYear)
            preview.beforeStartYear.append(day.date);
        if (day.date > today)
            preview.afterToday.append(day.date);
    }
    return preview;
}
