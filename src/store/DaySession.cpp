/*
 * Holds one day's entry between the Diary and the day view. read() fills the stored texts,
 * showStored() derives the shown texts from them, and edit() keeps typed text only where it
 * differs from the shown text. open, reread and refresh all go through read(). save() builds the
 * row to write from the stored and typed texts, and makes it the new stored state only after the
 * Diary reports success. Recovery copies are compared and taken in through the same shown texts.
 */
#include "store/DaySession.h"

#include "store/Diary.h"
#include "store/DiaryTable.h"

#include <QStringList>

#include <utility>

// Walks the text once. A CR followed by LF is consumed as one break, so "a\r\nb" stays as it is,
// while "a\rb", "a\nb" or "a" U+2028 "b" each become "a\r\nb".
QString WithCrLfBreaks(const QString& text)
{
    QString result;
    // Leaves room for about one LF-only break in sixteen characters, since each one grows by one
    // character.
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += QStringLiteral("\r\n");
        } else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

DaySession::DaySession(Diary& diary) : m_diary(diary) {}

DayLoad DaySession::open(const QString& dateId, EditMode mode)
{
    m_dateId = dateId;
    m_editMode = mode;
    const DayLoad load = read();
    if (load == DayLoad::Failed)
        m_editMode = EditMode::ReadOnly;
    return load;
}

DayLoad DaySession::reread()
{
    const DayLoad load = read();
    if (load != DayLoad::Failed)
        m_editMode = EditMode::Editable;
    return load;
}

DayLoad DaySession::refresh()
{
    // Copied first because read() clears m_typed. A typed text that equals the newly shown text is
    // dropped, so that field counts as unchanged.
    const std::array<std::optional<QString>, DayFieldCount> typed = m_typed;
    const DayLoad load = read();
    for (DayField field : AllDayFields) {
        const std::optional<QString>& text = typed[index(field)];
        if (text && *text != shownText(field))
            m_typed[index(field)] = text;
    }
    if (load == DayLoad::Failed)
        m_editMode = EditMode::ReadOnly;
    return load;
}

DayLoad DaySession::read()
{
    m_stored = {};
    m_typed = {};
    const DiaryRead<std::optional<StoredTexts>> result = m_diary.readDay(m_dateId);
    // Reset before the branch so that a successful read never keeps an earlier failure's code.
    m_loadError = {DiaryFailure::Other, 0};
    if (!result.ok()) {
        m_load = DayLoad::Failed;
        m_loadError = result.error();
    } else if (result.value()) {
        m_load = DayLoad::RowFound;
        m_stored = *result.value();
    } else {
        m_load = DayLoad::NoRow;
    }
    // Runs on every read, including a failed one, where the cleared stored texts make every shown
    // text empty.
    showStored();
    return m_load;
}

void DaySession::showStored()
{
    for (DayField field : AllDayFields) {
        const QString text = m_stored[index(field)].value_or(QString());
        m_shown[index(field)] = field == DayField::Diary ? WithCrLfBreaks(text) : text;
    }
}

void DaySession::setEditMode(EditMode mode)
{
    if (mode == EditMode::Editable && !wasRead())
        return;
    m_editMode = mode;
}

const std::optional<QString>& DaySession::stored(DayField field) const
{
    return m_stored[index(field)];
}

const QString& DaySession::shownText(DayField field) const
{
    return m_shown[index(field)];
}

QString DaySession::text(DayField field) const
{
    const std::optional<QString>& typed = m_typed[index(field)];
    return typed ? *typed : shownText(field);
}

void DaySession::edit(DayField field, const QString& text)
{
    if (m_editMode == EditMode::ReadOnly)
        return;
    // Typed back to what is stored, the field is unchanged again and keeps its stored bytes.
    if (text == shownText(field))
        m_typed[index(field)].reset();
    else
        m_typed[index(field)] = text;
}

bool DaySession::hasUnsavedChanges() const
{
    for (const std::optional<QString>& typed : m_typed) {
        if (typed)
            return true;
    }
    return false;
}

DaySave DaySession::save()
{
    // Checked before the load state, so a failed day with nothing typed reports NothingToSave
    // rather than NotLoaded.
    if (!hasUnsavedChanges())
        return {DaySave::NothingToSave, 0};
    if (m_load == DayLoad::Failed)
        return {DaySave::NotLoaded, m_loadError.code};

    // Starts from the stored texts so that the fallback insert keeps the untouched columns, while
    // `changed` carries only the typed ones.
    StoredTexts written = m_stored;
    QList<ColumnValue> changed;
    const QStringList columns = DiaryTextColumns();
    for (DayField field : AllDayFields) {
        if (const std::optional<QString>& typed = m_typed[index(field)]) {
            written[index(field)] = typed;
            changed.append({columns[index(field)], typed});
        } else if (m_load == DayLoad::NoRow) {
            written[index(field)] = QString(); // a new row holds empty texts, never NULL
        }
    }

    DaySave outcome;
    if (m_load == DayLoad::NoRow) {
        const DiaryOutcome result = m_diary.insertDay(m_dateId, written);
        outcome = result.ok() ? DaySave{DaySave::Inserted, 0}
                              : DaySave{DaySave::InsertFailed, result.error().code};
    } else {
        // The value is the count of rows the update changed, so zero means no row with this DateID
        // exists any more.
        const DiaryRead<int> updated = m_diary.updateDay(m_dateId, changed);
        DiaryOutcome result = updated.ok() ? DiaryOutcome() : DiaryOutcome(updated.error());
        // The row vanished since it was read: write it anew rather than lose the text.
        if (updated.ok() && updated.value() == 0)
            result = m_diary.insertDay(m_dateId, written);
        outcome = result.ok() ? DaySave{DaySave::Updated, 0}
                              : DaySave{DaySave::UpdateFailed, result.error().code};
    }
    if (!outcome.saved())
        return outcome; // still changed: the next save or prompt offers it again
    // Once the written row becomes the stored state and the load becomes RowFound, the next save
    // is an update.
    m_stored = written;
    m_typed = {};
    showStored();
    m_load = DayLoad::RowFound;
    return outcome;
}

void DaySession::discard()
{
    m_typed = {};
}

namespace {

// The entry's texts in the order of DayField.
constexpr QString DiaryEntry::*entryTexts[DayFieldCount] = {&DiaryEntry::title, &DiaryEntry::diary,
                                                            &DiaryEntry::weather, &DiaryEntry::free,
                                                            &DiaryEntry::feel};

// A recovery copy's text as the day view would show it.
QString keptText(const DiaryEntry& kept, DayField field)
{
    // Indexes entryTexts by the enum's value, so the array's order must match DayField's.
    const QString& text = kept.*entryTexts[static_cast<int>(field)];
    return field == DayField::Diary ? WithCrLfBreaks(text) : text;
}

} // namespace

DiaryEntry DaySession::unsavedCopy() const
{
    DiaryEntry copy;
    copy.dateId = m_dateId;
    for (DayField field : AllDayFields)
        copy.*entryTexts[index(field)] = text(field);
    return copy;
}

bool DaySession::differsFrom(const DiaryEntry& kept) const
{
    for (DayField field : AllDayFields) {
        // Compares against the shown texts. A copy that differs only in the body's line-break
        // form, or in NULL against empty text, counts as equal.
        if (keptText(kept, field) != shownText(field))
            return true;
    }
    return false;
}

void DaySession::takeRecovered(const DiaryEntry& kept)
{
    if (!wasRead())
        return;
    m_editMode = EditMode::Editable;
    // Goes through edit(), so fields equal to the shown text stay unchanged. The mode is set first
    // because edit() ignores read-only days.
    for (DayField field : AllDayFields)
        edit(field, keptText(kept, field));
}
