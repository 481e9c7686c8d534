#pragma once

#include "common/Messages.h"
#include "files/DayAttachments.h"
#include "store/DaySession.h"
#include "store/SearchRequest.h"
#include "ui/main/HeaderBand.h"
#include "ui/main/MainColours.h"
#include "ui/main/MainFonts.h"
#include "ui/main/MainLayout.h"

#include <QDate>
#include <QDialog>
#include <QMargins>
#include <QTimer>

#include <memory>
#include <optional>

class CSXButton;
class DayFields;
class DiaryCalendar;
class QComboBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class ResultListView;
class SafetyCopies;

// The main window: its controls, its look and the day view. One day is shown at a time with
// its header band; past days open read-only, and every change of day asks first when the
// shown day has unsaved changes.
class CVelquistDlg : public QDialog
{
    Q_OBJECT
public:
    // Builds the window from the settings and shows today's entry; the caller shows it.
    explicit CVelquistDlg(QWidget* parent = nullptr);
    ~CVelquistDlg() override;

    // Shows `date`, selecting it on the calendar, or the calendar's selection without one.
    void ShowDay(std::optional<QDate> date = std::nullopt);
    // Moves to the day of a DateID text after asking about unsaved changes; a text that is
    // not three parts joined by "/", or names no day of the calendar, does nothing.
    void GoToDay(const QString& dateId);
    bool HasUnsavedChanges() const { return m_day.hasUnsavedChanges(); }
    // "... のデータは変更されてます、保存しますか？" for the shown day: Yes, No or Cancel.
    MessageAnswer AskToSave();
    // The text of that question.
    QString UnsavedChangesText() const;

    // Writes what the user changed of the shown day and says what came of it; the changes stay
    // unless they reached the disk, so a failed save is offered again.
    bool SaveShownDay();

    // Keeps the shown day's unsaved texts in the recovery copy at once. Runs a moment after the
    // last keystroke, and when the session ends.
    void KeepUnsavedText();
    // How long typing must pause before the recovery copy is written.
    static constexpr int RecoveryDelayMs = 2000;

    // The attachment folder of the day selected on the calendar.
    QString GetDayFolderPath() const;
    // Counts the selected day's attachments, removes its folder when it holds nothing, and
    // shows the count on the "ファイル表示" button, which is enabled only when there is one.
    int RefreshAttachmentButton();

    DayKind dayKind() const { return m_header.kind(); }
    const QString& dayHeader() const { return m_header.text(); }
    EditMode editMode() const { return m_day.editMode(); }
    // The shown day's editing: what is stored, what the user changed.
    const DaySession& day() const { return m_day; }
    int collapsedHeight() const { return m_collapsedHeight; }
    // The outer width, frame included, by the frame measured when the window was placed.
    int outerWidth() const;
    // True while the daily safety copy a save started is still being taken.
    bool safetyCopyRunning() const;

protected:
    // The Save button and F12: the button goes grey and a changed day is written.
    void SaveCommand();
    // Asks about unsaved changes before the shown day is left; false when the user cancels or
    // the save failed, so the day must stay.
    bool SettleUnsavedChanges();
    // The day was saved or its changes discarded: the recovery copy is no longer wanted.
    void dropRecoveryCopy();
    // Marks a search's words in the shown day's title and body, in those it looked in, until
    // the user edits or another day is shown.
    void MarkFoundWords(const QStringList& words, const FieldChecks& searched);

    // The attachment folder of the day selected on the calendar, read afresh at every call.
    DayAttachments SelectedDayAttachments() const;

    // Takes the font and body colours and repaints the window when they differ from the shown
    // ones.
    void ApplyColours(const MainColours& colours);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DiaryCalendar* m_calendar = nullptr;
    QPushButton* m_save = nullptr;
    QComboBox* m_launcher = nullptr;
    QPushButton* m_openFiles = nullptr; // "ファイル表示"
    ResultListView* m_results = nullptr;

    // Moves and sizes the window by its outer rectangle, frame included, and tells where it is;
    // both go by the frame measured when the window was placed.
    void SetOuterGeometry(const QRect& outer);
    QRect OuterGeometry() const;

    // Result area: how much the window grows when the result list is shown, the window height
    // with it hidden, and whether it is shown.
    static constexpr int DefaultResultAreaHeight = 206;
    int m_resultAreaHeight = DefaultResultAreaHeight;
    int m_collapsedHeight = 0;
    bool m_resultAreaShown = false;

private:
    void buildControls();
    void applyLook();
    void colourLabels();
    void fillYearsPastBox();
    void placeWindow();
    void applyMinimumSize();
    void settleFrame();
    std::optional<QMargins> toldFrame() const;
    QSize frameSize() const;
    void setEditMode(EditMode mode);
    // Shows the day's texts, edit mode and Save button as the day's editing has them.
    void showDay();
    void fieldEdited(DayField field);
    bool handleKey(QWidget* target, const QKeyEvent& key);
    // Where typing goes on a shown day: 天候 when it may be edited, the body otherwise.
    void focusDayFields();

    // A day that could not be read stays read-only, since a save over it would replace its
    // entry; the user is told, and "編集" reads it again.
    void tellDayUnreadable();
    void retryReadingDay();
    void offerRecoveredDay();

    MainColours m_colours;
    MainFonts m_fonts;
    MainLayout m_layout;
    QSize m_designedClient;    // the template's size, before any placing
    QMargins m_frame;          // the frame round the client area, as measured when placing
    bool m_frameKnown = false; // the window manager's frame has been measured
    int m_frameWaits = 0;      // checks made so far for a frame not yet told
    HeaderBand m_header;
    std::unique_ptr<DayFields> m_fields;
    QRadioButton* m_editRadio = nullptr;
    QRadioButton* m_readOnlyRadio = nullptr;
    CSXButton* m_yearsPastButton = nullptr;
    bool m_dayPickedByKeys = false; // the last key or click was a key on the calendar

    DaySession m_day;

    QTimer m_recoveryTimer;
    bool m_recoveryFailureShown = false; // told once until a write succeeds again
    // Taken after the first save of each day; none when no place for them is set.
    std::unique_ptr<SafetyCopies> m_safetyCopies;
};
