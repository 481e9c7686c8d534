/*
 * Maps other programs' entries onto diary days. DaysOfEntries sorts the entries by date and time
 * and cuts them into runs of one date. dayOf turns each run into a title, a CR LF body, joined
 * weathers and tags, and unique attachments. DiaryOfEntries adds the reader's unreadable and note
 * lists.
 */
#include "import/ImportedEntry.h"

#include <QSet>

#include <algorithm>

namespace {

const QString crLf = QStringLiteral("\r\n");

// The "#" marks and the blank after them that open a Markdown heading, or 0.
qsizetype headingMarks(const QString& line)
{
    // Counts up to the first character that is not "#". "## Title" has 2 marks and returns 3,
    // while "#######", a lone "#" or "#tag" return 0 and keep the line whole.
    qsizetype marks = 0;
    while (marks < line.size() && line[marks] == QLatin1Char('#'))
        ++marks;
    if (marks == 0 || marks > 6 || marks == line.size())
        return 0;
    return line[marks] == QLatin1Char(' ') || line[marks] == QLatin1Char('\t') ? marks + 1 : 0;
}

void addOnce(QStringList& list, QSet<QString>& seen, const QString& item)
{
    // Drops empty items and repeats, so each item stays at the place where it first appeared.
    if (!item.isEmpty() && !seen.contains(item)) {
        seen.insert(item);
        list.append(item);
    }
}

ImportedDay dayOf(const QList<ImportedEntry>& entries)
{
    ImportedDay day;
    day.date = entries.first().date;
    QStringList weathers;
    QStringList tags;
    QSet<QString> seenWeathers;
    QSet<QString> seenTags;
    QSet<QString> seenNames;
    for (const ImportedEntry& entry : entries) {
        // The first entry whose text yields a title gives it; later entries count only while
        // earlier ones are blank.
        if (day.title.isEmpty())
            day.title = TitleOfText(entry.text);
        QString part = WithCrLf(entry.text);
        // A lone entry gets no time line, even when it has a time.
        if (entries.size() > 1 && entry.time.isValid())
            part.prepend(entry.time.toString(QStringLiteral("HH:mm")) + crLf);
        // Adds just enough CR LF for one empty line between parts: a body ending in CR LF gets one
        // more, any other body gets two.
        if (!day.diary.isEmpty())
            day.diary += day.diary.endsWith(crLf) ? crLf : crLf + crLf;
        day.diary += part;
        addOnce(weathers, seenWeathers, entry.weather);
        for (const QString& tag : entry.tags)
            addOnce(tags, seenTags, tag);
        for (const ImportAttachment& attachment : entry.attachments) {
            // An attachment whose name is already taken on this day is dropped, so the one from
            // the earlier entry is kept.
            if (!seenNames.contains(attachment.name)) {
                seenNames.insert(attachment.name);
                day.attachments.append(attachment);
            }
        }
    }
    day.weather = weathers.join(QStringLiteral("、"));
    day.free = tags.join(QStringLiteral("、"));
    return day;
}

} // namespace

QList<ImportedDay> DaysOfEntries(QList<ImportedEntry> entries)
{
    // The sort is stable, so entries equal in date and time, or both without a time, keep the
    // source's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ImportedEntry& one, const ImportedEntry& other) {
                         if (one.date != other.date)
                             return one.date < other.date;
                         // An invalid time is before every valid one.
                         return !one.time.isValid() ? other.time.isValid()
                                                    : other.time.isValid() && one.time < other.time;
                     });
    QList<ImportedDay> days;
    qsizetype first = 0;
    while (first < entries.size()) {
        qsizetype end = first + 1;
        // After sorting, one date's entries are adjacent; each run becomes one day, so days come
        // out in date order with no date twice.
        while (end < entries.size() && entries[end].date == entries[first].date)
            ++end;
        days.append(dayOf(entries.mid(first, end - first)));
        first = end;
    }
    return days;
}

ImportedDiary DiaryOfEntries(ImportFormat format, ImportedEntries found)
{
    ImportedDiary diary;
    diary.format = format;
    diary.days = DaysOfEntries(std::move(found.entries));
    diary.unreadable = std::move(found.unreadable);
    diary.notes = std::move(found.notes);
    return diary;
}

QString TitleOfText(const QString& text)
{
    qsizetype start = 0;
    // Uses <= so that empty text still runs once and returns an empty title; each pass takes one
    // line ending at CR, LF or CR LF.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') &&
               text[end] != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        if (!line.isEmpty())
            return line.mid(headingMarks(line)).trimmed();
        // Steps over a CR LF pair as one break, so its LF does not start an extra empty line.
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return QString();
}

QString WithCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += crLf;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += crLf;
        } else {
            out += c;
        }
    }
    return out;
}
