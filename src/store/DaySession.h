#pragma once

#include "store/DiaryEntry.h"
#include "store/DiaryResult.h"

#include <QString>

#include <array>
#include <optional>

class Diary;

// The five texts of a day, in the table's column order.
enum class DayField
{
    Title,
    Diary, // the body
    Weather,
    Free,
    Feel,
};
constexpr int DayFieldCount = 5;
constexpr std::array<DayField, DayFieldCount> AllDayFields = {
    DayField::Title, DayField::Diary, DayField::Weather, DayField::Free, DayField::Feel};

enum class EditMode
{
    Editable,
    ReadOnly,
};

// What a save did, for the window to word; `code` is the SQLite code of a failure, or the
// failed load's code for NotLoaded.
struct DaySave
{
    enum Kind
    {
        NothingToSave,
        Inserted,
        Updated,
        InsertFailed,
        UpdateFailed,
        NotLoaded,
    };
    Kind kind = NothingToSave;
    int code = 0;

    bool saved() const { return kind == NothingToSave || kind == Inserted || kind == Updated; }
};

// One day's editing, without a widget in sight: the entry as stored, what the user typed over
// it, the edit mode, and the load and save that move it to and from the database.
//
// A field counts as changed only while its text differs from the stored text as the day view
// shows it, so a save writes nothing but what the user changed: every other column keeps its
// stored value byte for byte (NULL stays NULL, a lone CR or a final line break stays as it
// was). A changed body is written with CR LF line breaks.
class DaySession
{
public:
    explicit DaySession(Diary& diary);

    // Reads `dateId` afresh, dropping whatever was typed; `mode` is how the day opens, except
    // that a day that could not be read opens read-only (a save would replace its entry).
    DayLoad open(const QString& dateId, EditMode mode);
    // Reads the shown day again after a failed read; it becomes editable once read.
    DayLoad reread();
    // Reads the day again after the diary changed under it (a restore, a write from elsewhere):
    // what the user typed stays typed over the new stored texts, as long as it differs from
    // them. A day that cannot be read now becomes read-only.
    DayLoad refresh();

    const QString& dateId() const { return m_dateId; }
    DayLoad loadState() const { return m_load; }
    // The SQLite code of a failed read, else 0.
    int loadError() const { return m_loadError.code; }
    // What failed and why, when the read failed.
    const DiaryError& loadFailure() const { return m_loadError; }
    bool wasRead() const { return m_load != DayLoad::Failed; }

    EditMode editMode() const { return m_editMode; }
    // Editing a day that could not be read is refused.
    void setEditMode(EditMode mode);

    // The stored column, nullopt for NULL or no row.
    const std::optional<QString>& stored(DayField field) const;
    // The stored text as the day view shows it: NULL as empty text, the body's line breaks
    // (CR LF, LF, CR, U+2028, U+2029) as CR LF.
    const QString& shownText(DayField field) const;
    // What the field holds now: the typed text if the user changed it, else the shown text.
    QString text(DayField field) const;

    // The user changed a field; `text` is its whole text now, line breaks as CR LF. Ignored
    // while the day is read-only.
    void edit(DayField field, const QString& text);
    bool isChanged(DayField field) const { return m_typed[index(field)].has_value(); }
    bool hasUnsavedChanges() const;

    // Writes the changed fields: a day without a row is inserted, one with a row has only its
    // changed columns updated (a row that vanished since is inserted again with the stored
    // texts beside the typed ones). Only a save that reached the disk clears the changes.
    DaySave save();
    // Lets the typed text go.
    void discard();

    // The day as the recovery copy keeps it: the DateID and the five texts as they are now.
    DiaryEntry unsavedCopy() const;
    // Whether a recovery copy of this day holds anything the stored day does not.
    bool differsFrom(const DiaryEntry& kept) const;
    // Takes a recovery copy's texts as typed by the user and makes the day editable.
    void takeRecovered(const DiaryEntry& kept);

private:
    static int index(DayField field) { return static_cast<int>(field); }
    DayLoad read();
    void showStored();

    Diary& m_diary;
    QString m_dateId;
    DayLoad m_load = DayLoad::NoRow;
    DiaryError m_loadError{DiaryFailure::Other, 0};
    EditMode m_editMode = EditMode::Editable;
    std::array<std::optional<QString>, DayFieldCount> m_stored;
    std::array<QString, DayFieldCount> m_shown; // shownText() of each field, made once per read
    std::array<std::optional<QString>, DayFieldCount> m_typed;
};

// A body's line breaks, whatever their form, as CR LF.
QString WithCrLfBreaks(const QString& text);
