#pragma once

#include "common/Messages.h"
#include "store/DaySession.h"
#include "store/SearchRequest.h"
#include "ui/main/HeaderBand.h"
#include "ui/main/MainColours.h"

#include <QDate>
#include <QObject>
#include <QTimer>

#include <memory>

class MainWindow;
class DayFields;
class QFont;
class QKeyEvent;
class QPainter;
class QPushButton;
class QRadioButton;
class SafetyCopies;

// The day view of the main window: one day shown at a time with its header band; past days
// open read-only, and every change of day asks first when the shown day has unsaved changes.
// The day's state is its DaySession; the widgets only show it and report the user's typing.
class DayView : public QObject
{
    Q_OBJECT
public:
    // Takes the day's controls of `window`. `colours` stay the window's; after changing them it
    // calls showColours().
    DayView(MainWindow& window, const MainColours& colours);
    ~DayView() override;

    // Shows `day` with the header band of its kind; a past day opens read-only.
    void open(QDate day);
    // Asks about unsaved changes before the shown day is left; false when the user cancels or
    // the save failed, so the day must stay.
    bool settleUnsavedChanges();
    bool hasUnsavedChanges() const { return m_day.hasUnsavedChanges(); }
    // "... のデータは変更されてます、保存しますか？" for the shown day.
    QString unsavedChangesText() const;
    // The Save button and F12: the button goes grey and a changed day is written; false when
    // that save failed.
    bool saveCommand();
    // Keeps the shown day's unsaved texts in the recovery copy at once. Runs a moment after the
    // last keystroke, and when the session ends.
    void keepUnsavedText();
    // How long typing must pause before the recovery copy is written, for day views made from
    // then on; tests shorten it rather than wait out the user's pause.
    static constexpr int DefaultRecoveryDelayMs = 2000;
    static int recoveryDelayMs();
    static void setRecoveryDelayMs(int ms);
    // The day was saved or its changes discarded: the recovery copy is no longer wanted.
    void dropRecoveryCopy();
    void markFoundWords(const QStringList& words, const FieldChecks& searched);
    // Where typing goes on a shown day: 天候 when it may be edited, the body otherwise.
    void focusFields();
    void showColours();
    void paintHeader(QPainter& painter, const QFont& headerFont) const;

    // What the window's keyboard rules do with a key on `target`.
    enum class KeyUse
    {
        NotMine,   // not a key of the day view
        Used,      // done here
        FocusNext, // the window moves the focus to its next control
    };
    // `onCalendar`: the key went to the calendar, where Enter goes on to the day's fields.
    KeyUse handleKey(const QWidget* target, const QKeyEvent& key, bool onCalendar);

    const HeaderBand& header() const { return m_header; }
    const DaySession& day() const { return m_day; }
    // True while the daily safety copy a save started is still being taken.
    bool safetyCopyRunning() const;
    // How many times the user was told that the shown day could not be read.
    int unreadableTold() const { return m_unreadableTold; }

private:
    // The question about the shown day's unsaved changes: Yes, No or Cancel.
    MessageAnswer askToSave();
    // Writes what the user changed and says what came of it; the changes stay unless they
    // reached the disk, so a failed save is offered again.
    bool saveShownDay();
    void setEditMode(EditMode mode);
    // Shows the day's texts, edit mode and Save button as the day's editing has them.
    void showDay();
    void fieldEdited(DayField field);
    // A day that could not be read stays read-only, since a save over it would replace its
    // entry; the user is told, and "編集" reads it again.
    void tellDayUnreadable();
    void retryReadingDay();
    // The diary changed under the shown day (a restore, a write from elsewhere): it is read
    // again, keeping what the user typed.
    void followDiary();
    void offerRecoveredDay();

    MainWindow& m_window;
    HeaderBand m_header;
    std::unique_ptr<DayFields> m_fields;
    QPushButton* m_save = nullptr;
    QRadioButton* m_editRadio = nullptr;
    QRadioButton* m_readOnlyRadio = nullptr;

    DaySession m_day;

    QTimer m_recoveryTimer;
    bool m_recoveryFailureShown = false; // told once until a write succeeds again
    int m_unreadableTold = 0;
    bool m_saving = false; // the diary's news of a save of ours is no news
    // Taken after the first save of each day; none when no place for them is set.
    std::unique_ptr<SafetyCopies> m_safetyCopies;
};
