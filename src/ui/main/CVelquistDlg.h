#pragma once

#include "common/Messages.h"
#include "store/DiaryResult.h"
#include "ui/main/DayHeader.h"
#include "ui/main/MainColours.h"
#include "ui/main/MainFonts.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MainWindow.h"

#include <QDate>
#include <QDialog>
#include <QMargins>

#include <memory>
#include <optional>

class AttachmentButtons;
class BackupCommand;
class DayListings;
class DayView;
class DiaryCalendar;
class Launcher;
class QKeyEvent;
class ResultArea;
class SearchCommand;
class StartupChecks;

// The main window: the controls of its template, their look and the window's place on the
// screen, and the feature parts that do its work (the day view, attachments, the result area,
// search, the years-past and schedule listings, backup, the launcher, the start-up checks).
// The parts know the window only through its MainWindow operations, never each other.
class CVelquistDlg : public QDialog, public MainWindow
{
    Q_OBJECT
public:
    // Builds the window on `diary` and `context` (the diary's data folder, its settings file and
    // where daily safety copies go), shows today's entry; the caller shows the window.
    CVelquistDlg(Diary& diary, const DataContext& context, QWidget* parent = nullptr);
    ~CVelquistDlg() override;

    QWidget* widget() override { return this; }
    Diary& diary() override { return m_diary; }
    DataContext& context() override { return m_context; }

    // The day view.
    // Shows `date`, selecting it on the calendar, or the calendar's selection without one.
    void ShowDay(std::optional<QDate> date = std::nullopt);
    void GoToDay(const QString& dateId) override;
    bool HasUnsavedChanges() const override;
    QString UnsavedChangesText() const override;
    bool SaveCommand() override;
    // Keeps the shown day's unsaved texts in the recovery copy at once. Runs a moment after the
    // last keystroke, and when the session ends.
    void KeepUnsavedText();
    void MarkFoundWords(const QStringList& words, const FieldChecks& searched) override;
    DayKind dayKind() const;
    const QString& dayHeader() const;
    EditMode editMode() const override;
    const DaySession& day() const override;
    // True while the daily safety copy a save started is still being taken.
    bool safetyCopyRunning() const;

    QDate selectedDate() const override;

    // The attachments of the selected day.
    QString GetDayFolderPath() const;
    // Counts the selected day's attachments, removes its folder when it holds nothing, and
    // shows the count on the "ファイル表示" button, which is enabled only when there is one.
    int RefreshAttachmentButton();
    // "ファイル表示": opens the selected day's folder when it holds anything.
    void OpenDayFolder();

    // The result area.
    ResultListModel& resultRows() override;
    void ShowResultArea() override;
    bool resultAreaShown() const;

    // Button 2057 "予定リスト".
    void OnScheduleList();
    void OnBackUp() override;

    // Esc and the close box: the steps of "閉じる", ending with Cancel.
    void reject() override;

    int collapsedHeight() const override { return m_collapsedHeight; }
    void SetOuterGeometry(const QRect& outer) override;
    QRect OuterGeometry() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The first showing starts the start-up checks.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyLook();
    void colourLabels();
    // Takes the font and body colours and repaints the window when they differ from the shown
    // ones.
    void applyColours(const MainColours& colours);
    void placeWindow();
    void applyMinimumSize();
    void settleFrame();
    std::optional<QMargins> toldFrame() const;
    QSize frameSize() const;
    // The outer width, frame included, by the frame measured when the window was placed.
    int outerWidth() const;
    bool handleKey(QWidget* target, const QKeyEvent& key);

    void onCalendarChanged();
    // The calendar could not read its marks: told once the event that read them is over,
    // unless the shown day could not be read either and has said so already.
    void onMarksUnreadable(const DiaryError& error);
    void tellMarksFailure();
    void onClose();
    // Asks about unsaved changes and keeps the window's width; false when the window stays.
    bool settleBeforeClosing();
    // Runs the settings dialog; after a save the launcher list and the colours follow at once.
    void onSettings();
    void onHelp();

    Diary& m_diary;
    DataContext m_context;
    MainColours m_colours;
    MainFonts m_fonts;
    MainLayout m_layout;
    QSize m_designedClient;    // the template's size, before any placing
    QMargins m_frame;          // the frame round the client area, as measured when placing
    bool m_frameKnown = false; // the window manager's frame has been measured
    int m_frameWaits = 0;      // checks made so far for a frame not yet told
    int m_collapsedHeight = 0;
    bool m_dayPickedByKeys = false;           // the last key or click was a key on the calendar
    std::optional<DiaryError> m_marksFailure; // waiting to be told
    int m_dayFailuresBeforeMarks = 0;

    DiaryCalendar* m_calendar = nullptr;
    std::unique_ptr<DayView> m_dayView;
    std::unique_ptr<AttachmentButtons> m_attachments;
    std::unique_ptr<ResultArea> m_resultArea;
    std::unique_ptr<SearchCommand> m_search;
    std::unique_ptr<DayListings> m_listings;
    std::unique_ptr<BackupCommand> m_backup;
    std::unique_ptr<Launcher> m_launcher;
    std::unique_ptr<StartupChecks> m_startupChecks;
};
