/*
 * Decides how an imported day's five texts meet the texts stored for that day. JoinedTexts merges
 * them field by field. StandingOf classifies a day by running that merge and comparing the result
 * with what is stored. ImportedDayTexts turns the standing and the user's choice into the texts to
 * write, or nullopt. Every join leaves text unchanged when it already holds the imported part, so
 * repeating an import changes nothing.
 */
#include "files/ImportJoin.h"

namespace {

// Index into StoredTexts; only this field is joined under a separator line.
constexpr int BodyField = 1; // the table's column order: Title, Diary, Weather, Free, Feel

const QString CrLf = QStringLiteral("\r\n");
const QChar ShortFieldJoint = QChar(0x3001); // "、"

bool isEmpty(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

bool endsWithLineBreak(const QString& text)
{
    return text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
}

QString joinedBody(const QString& stored, const QString& imported, const QString& separatorLine)
{
    // With stored "A", imported "B" and separator S, the result is "A\r\nS\r\nB". On the next
    // import, stored ends with "S\r\nB", so it is returned unchanged.
    const QString below = separatorLine + CrLf + imported;
    if (stored == imported || stored.endsWith(below))
        return stored;
    // A body that already ends with a line break gets no second one.
    return stored + (endsWithLineBreak(stored) ? QString() : CrLf) + below;
}

QString joinedShortField(const QString& stored, const QString& imported)
{
    const QString joint(ShortFieldJoint);
    // Wrapping both sides in "、" matches whole parts only. Stored "晴れ" with imported "晴" gives
    // "晴れ、晴". Stored "雨、晴" with imported "晴" stays as it is.
    if ((joint + stored + joint).contains(joint + imported + joint))
        return stored;
    return stored + joint + imported;
}

} // namespace

QString ImportSeparatorLine(ImportFormat format)
{
    const QString rule(8, QChar(0x2500)); // "─"
    return rule + QStringLiteral(" 取り込み：") + ImportFormatTitle(format) + QLatin1Char(' ') +
           rule;
}

StoredTexts TextsOfImportedDay(const ImportedDay& day)
{
    return {day.title, day.diary, day.weather, day.free, day.feel};
}

bool HoldsText(const StoredTexts& stored)
{
    return std::any_of(stored.cbegin(), stored.cend(),
                       [](const std::optional<QString>& text) { return !isEmpty(text); });
}

StoredTexts JoinedTexts(const StoredTexts& stored, const StoredTexts& imported,
                        const QString& separatorLine)
{
    StoredTexts joined = stored;
    for (int field = 0; field < int(joined.size()); ++field) {
        // An empty imported field leaves the stored one, NULL included.
        if (isEmpty(imported[field]))
            continue;
        if (isEmpty(stored[field]))
            joined[field] = imported[field];
        else if (field == BodyField)
            joined[field] = joinedBody(*stored[field], *imported[field], separatorLine);
        else
            joined[field] = joinedShortField(*stored[field], *imported[field]);
    }
    return joined;
}

ImportStanding StandingOf(const std::optional<StoredTexts>& stored, const StoredTexts& imported,
                          const QString& separatorLine)
{
    if (!stored || !HoldsText(*stored))
        return ImportStanding::New;
    // A day is Same when joining would change no field.
    return JoinedTexts(*stored, imported, separatorLine) == *stored ? ImportStanding::Same
                                                                    : ImportStanding::WithText;
}

std::optional<StoredTexts> ImportedDayTexts(const std::optional<StoredTexts>& stored,
                                            const StoredTexts& imported, ImportChoice choice,
                                            const QString& separatorLine)
{
    // With no row at all, the imported texts go in unchanged.
    if (!stored)
        return imported;
    switch (StandingOf(stored, imported, separatorLine)) {
    case ImportStanding::New:
        return JoinedTexts(*stored, imported, separatorLine); // fills the empty row
    case ImportStanding::WithText:
        if (choice == ImportChoice::Join)
            return JoinedTexts(*stored, imported, separatorLine);
        return std::nullopt;
    case ImportStanding::Same:
        break;
    }
    return std::nullopt;
}
