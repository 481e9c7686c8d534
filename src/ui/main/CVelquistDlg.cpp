#include "ui/main/CVelquistDlg.h"

#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "common/StartupTrace.h"
#include "common/TextFields.h"
#include "res/AppIcon.h"
#include "res/Template102.h"
#include "store/Diary.h"
#include "ui/DialogBuilder.h"
#include "ui/DiaryFailure.h"
#include "ui/ReadableColours.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/dialogs/CSXButton.h"
#include "ui/main/AttachmentButtons.h"
#include "ui/main/BackupCommand.h"
#include "ui/main/DayListings.h"
#include "ui/main/DayView.h"
#include "ui/main/DiaryCalendar.h"
#include "ui/main/Launcher.h"
#include "ui/main/MainPlacement.h"
#include "ui/main/ResultArea.h"
#include "ui/main/ResultListView.h"
#include "ui/main/SearchCommand.h"
#include "ui/main/StartupChecks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

namespace {

// The smallest outer size the window can be dragged to.
constexpr QSize MinimumOuterSize(860, 450);
// How long the window waits for the window manager to tell its frame: 50 times 20 ms.
constexpr int FrameWaitSteps = 50;
constexpr int FrameWaitStepMs = 20;

} // namespace

CVelquistDlg::CVelquistDlg(Diary& diary, const DataContext& context, QWidget* parent)
    : QDialog(parent), m_diary(diary), m_context(context)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Month and weekday names in Japanese whatever the system's language is.
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    buildControls();
    TraceStartupStep("window: controls built");
    m_dayView = std::make_unique<DayView>(*this, m_colours);
    setWindowIcon(ApplicationIcon());
    applyColours(ReadMainColours(m_context.settings())); // the fields start in the default colours
    applyLook();
    m_launcher = std::make_unique<Launcher>(*this);
    m_listings = std::make_unique<DayListings>(*this);
    m_attachments = std::make_unique<AttachmentButtons>(*this);
    m_resultArea = std::make_unique<ResultArea>(*this);
    m_search = std::make_unique<SearchCommand>(*this);
    m_backup = std::make_unique<BackupCommand>(*this);
    m_startupChecks = std::make_unique<StartupChecks>(*this);
    TraceStartupStep("window: look and parts");
    connect(m_attachments.get(), &AttachmentButtons::counted, m_calendar,
            &DiaryCalendar::setAttached);
    create(); // a window of the platform's own, whose first exposure tells its frame
    m_designedClient = size();
    m_layout.measure(this);
    placeWindow();
    TraceStartupStep("window: placed");
    // A compositor places a window where its first frame fits, and the window cannot move up
    // later to make room for the result area: that frame is as tall as the window with the
    // area, and the window comes down to its collapsed height once it is placed.
    if (WindowsPlacedByCompositor()) {
        QRect withArea = OuterGeometry();
        withArea.setHeight(m_collapsedHeight + m_resultArea->areaHeight());
        SetOuterGeometry(withArea);
    }

    {
        // The calendar starts on today by the program's clock, not the system's.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(CurrentDate());
    }
    TraceStartupStep("window: calendar on today");
    ShowDay();
    TraceStartupStep("window: day shown");
    // F12, Enter and the arrows wherever the focus is, and the window's first exposure.
    qApp->installEventFilter(this);

    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &CVelquistDlg::onCalendarChanged);
    connect(m_calendar, &DiaryCalendar::marksUnreadable, this, &CVelquistDlg::onMarksUnreadable);
    connect(FindControl<QPushButton>(this, MainId::Close), &QPushButton::clicked, this,
            &CVelquistDlg::onClose);
    connect(FindControl<QPushButton>(this, MainId::Settings), &QPushButton::clicked, this,
            &CVelquistDlg::onSettings);
    connect(FindControl<QPushButton>(this, MainId::Help), &QPushButton::clicked, this,
            &CVelquistDlg::onHelp);
    connect(FindControl<QPushButton>(this, MainId::Minimise), &QPushButton::clicked, this,
            &QWidget::showMinimized);
}

CVelquistDlg::~CVelquistDlg()
{
    qApp->removeEventFilter(this);
}

void CVelquistDlg::buildControls()
{
    DialogBuilder builder(MainWindowTemplate);
    builder.build(this, [this](const ControlTemplate& control, QWidget* parent) -> QWidget* {
        switch (control.id) {
        case MainId::Weather:
        case MainId::Title:
            return new CMyEditDiary(true, parent);
        case MainId::Free:
        case MainId::Feel:
            return new CMyEditDiary(false, parent); // 枠1 and 枠2 take direct input
        case MainId::Body:
            return new CMyEditDiaryBody(parent);
        case MainId::YearsPastButton:
            return new CSXButton(parent);
        case MainId::Calendar:
            return new DiaryCalendar(m_diary, parent);
        case MainId::ResultList:
            return new ResultListView(parent);
        default:
            return nullptr;
        }
    });
    m_calendar = FindControl<DiaryCalendar>(this, MainId::Calendar);
}

void CVelquistDlg::applyLook()
{
    colourLabels();

    m_fonts = MakeMainFonts(this, m_context.settings());
    FindControl<QWidget>(this, MainId::Body)->setFont(m_fonts.body);
    FindControl<QWidget>(this, MainId::Title)->setFont(m_fonts.field);
    FindControl<QWidget>(this, MainId::Weather)->setFont(m_fonts.field);
    FindControl<QWidget>(this, MainId::ResultList)->setFont(m_fonts.list);
}

void CVelquistDlg::applyColours(const MainColours& colours)
{
    if (colours.font == m_colours.font && colours.body == m_colours.body)
        return;
    m_colours = colours;
    m_dayView->showColours();
    colourLabels();
    update();
}

// The labels and radio buttons sit on the body colour, which the window paints whatever the
// theme: their text and the radio buttons' circles are set against it, never left to a dark
// theme's light text and dark fields.
void CVelquistDlg::colourLabels()
{
    const QColor body = ToQColor(m_colours.body);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QRadioButton*>(control))
            continue;
        const QColor preferred = control->objectName() == ControlName(NoControlId)
                                     ? ToQColor(PlainLabelColour)
                                     : QApplication::palette(control).color(QPalette::WindowText);
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, ReadableOn(body, preferred));
        SetIndicatorColours(palette, QApplication::palette(control), body);
        control->setPalette(palette);
    }
}

// The outer size is what the settings and the rules speak of, while Qt sizes the client area;
// and the frame's size is known only once the window manager has framed the window. The window
// is placed as if it had no frame, and placed again, once, when its frame is known, from its
// designed client size and that frame. The frame is never measured again afterwards (after a
// minimise and restore Qt may report none for a while), so that neither a restart nor a
// minimise and restore moves or resizes the window by the frame.
void CVelquistDlg::applyMinimumSize()
{
    setMinimumSize(MinimumOuterSize - frameSize());
}

void CVelquistDlg::placeWindow()
{
    m_frame = toldFrame().value_or(QMargins());
    const QRect place = MainWindowPlacement(
        m_designedClient + frameSize(), Settings::bodyWidth(m_context.settings()),
        m_resultArea->areaHeight(), QGuiApplication::primaryScreen()->availableGeometry());
    m_collapsedHeight = place.height();
    applyMinimumSize();
    SetOuterGeometry(place);
}

// The client rectangle inside it, whatever Qt believes the frame to be at this moment.
void CVelquistDlg::SetOuterGeometry(const QRect& outer)
{
    setGeometry(outer.marginsRemoved(m_frame));
}

QRect CVelquistDlg::OuterGeometry() const
{
    return geometry().marginsAdded(m_frame);
}

QSize CVelquistDlg::frameSize() const
{
    return QSize(m_frame.left() + m_frame.right(), m_frame.top() + m_frame.bottom());
}

int CVelquistDlg::outerWidth() const
{
    return width() + frameSize().width();
}

// The frame as the platform tells it, nullopt while it tells none. The widget's own frame
// geometry is not used: it lags behind. While a window manager is still framing the window,
// Qt may work the margins out from a frame that is not yet sized, which gives negative ones.
std::optional<QMargins> CVelquistDlg::toldFrame() const
{
    const QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 ||
        margins.bottom() < 0)
        return std::nullopt;
    return margins;
}

// From the first exposure on. A window manager may tell the frame a moment after it shows the
// window, so a window without one waits for it a little, except where no frame can come (the
// offscreen platform, a compositor's own frame); a display without a window manager never
// tells one.
void CVelquistDlg::settleFrame()
{
    if (m_frameKnown)
        return;
    const bool waitForFrame = !toldFrame() &&
                              QGuiApplication::platformName() != QLatin1String("offscreen") &&
                              !WindowsPlacedByCompositor();
    if (waitForFrame && m_frameWaits < FrameWaitSteps) {
        ++m_frameWaits;
        QTimer::singleShot(FrameWaitStepMs, this, &CVelquistDlg::settleFrame);
        return;
    }
    m_frameKnown = true;
    if (WindowsPlacedByCompositor())
        QTimer::singleShot(0, this, &CVelquistDlg::placeWindow); // once the first frame is out
    else
        placeWindow();
}

void CVelquistDlg::paintEvent(QPaintEvent*)
{
    TraceFirstPaint();
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_colours.body));
    m_dayView->paintHeader(painter, m_fonts.header);
}

void CVelquistDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_layout.apply(this, event->size());
}

void CVelquistDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_startupChecks->windowShown();
}

// The window's keyboard rules apply before the focused control sees the key; the same filter
// sees the window's first exposure, when its frame becomes known.
bool CVelquistDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && !m_frameKnown &&
        m_frameWaits == 0)
        settleFrame();
    if (event->type() == QEvent::MouseButtonPress)
        m_dayPickedByKeys = false;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this)
        return false;
    m_dayPickedByKeys = target == m_calendar || m_calendar->isAncestorOf(target);
    return handleKey(target, *static_cast<QKeyEvent*>(event));
}

// True when the key is used up here.
bool CVelquistDlg::handleKey(QWidget* target, const QKeyEvent& event)
{
    switch (m_dayView->handleKey(target, event, m_dayPickedByKeys)) {
    case DayView::KeyUse::Used:
        return true;
    case DayView::KeyUse::FocusNext:
        focusNextChild();
        return true;
    case DayView::KeyUse::NotMine:
        break;
    }
    // A focused button is pressed; nowhere does Enter close the window unasked.
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (auto* button = qobject_cast<QPushButton*>(target); enter && button) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    return false;
}

void CVelquistDlg::ShowDay(std::optional<QDate> date)
{
    QDate shown = m_calendar->selectedDate();
    if (date) {
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(*date);
        shown = *date;
    }
    m_dayView->open(shown);

    // A day picked with the calendar's keys leaves the keyboard there, so the arrows go on
    // moving the calendar; Enter then goes to the day's fields.
    if (!m_dayPickedByKeys || !m_calendar->isAncestorOf(QApplication::focusWidget()))
        m_dayView->focusFields();
    RefreshAttachmentButton();
}

void CVelquistDlg::GoToDay(const QString& dateId)
{
    if (SplitAtSlash(dateId).size() != 3)
        return; // a DateID has exactly three parts
    const QDate date = ParseDateId(dateId);
    if (!date.isValid() || !m_dayView->settleUnsavedChanges())
        return;
    ShowDay(date);
}

bool CVelquistDlg::HasUnsavedChanges() const
{
    return m_dayView->hasUnsavedChanges();
}

QString CVelquistDlg::UnsavedChangesText() const
{
    return m_dayView->unsavedChangesText();
}

bool CVelquistDlg::SaveCommand()
{
    return m_dayView->saveCommand();
}

void CVelquistDlg::KeepUnsavedText()
{
    m_dayView->keepUnsavedText();
}

void CVelquistDlg::MarkFoundWords(const QStringList& words, const FieldChecks& searched)
{
    m_dayView->markFoundWords(words, searched);
}

DayKind CVelquistDlg::dayKind() const
{
    return m_dayView->header().kind();
}

const QString& CVelquistDlg::dayHeader() const
{
    return m_dayView->header().text();
}

EditMode CVelquistDlg::editMode() const
{
    return m_dayView->day().editMode();
}

const DaySession& CVelquistDlg::day() const
{
    return m_dayView->day();
}

bool CVelquistDlg::safetyCopyRunning() const
{
    return m_dayView->safetyCopyRunning();
}

QDate CVelquistDlg::selectedDate() const
{
    return m_calendar->selectedDate();
}

QString CVelquistDlg::GetDayFolderPath() const
{
    return m_attachments->folderPath();
}

int CVelquistDlg::RefreshAttachmentButton()
{
    return m_attachments->refresh();
}

void CVelquistDlg::OpenDayFolder()
{
    m_attachments->openDayFolder();
}

ResultListModel& CVelquistDlg::resultRows()
{
    return m_resultArea->rows();
}

void CVelquistDlg::ShowResultArea()
{
    m_resultArea->show();
}

bool CVelquistDlg::resultAreaShown() const
{
    return m_resultArea->shown();
}

void CVelquistDlg::OnScheduleList()
{
    m_listings->listComingDays();
}

void CVelquistDlg::OnBackUp()
{
    m_backup->run();
}

void CVelquistDlg::onCalendarChanged()
{
    if (m_dayView->settleUnsavedChanges()) {
        ShowDay();
        return;
    }
    // Cancelled: the calendar goes back to the day that is still shown.
    const QDate shown = ParseDateId(day().dateId());
    if (shown.isValid()) {
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(shown);
    }
}

void CVelquistDlg::onMarksUnreadable(const DiaryError& error)
{
    const bool queued = m_marksFailure.has_value();
    m_marksFailure = error;
    m_dayFailuresBeforeMarks = m_dayView->unreadableTold();
    if (!queued)
        QTimer::singleShot(0, this, &CVelquistDlg::tellMarksFailure);
}

void CVelquistDlg::tellMarksFailure()
{
    const DiaryError error = *m_marksFailure;
    m_marksFailure.reset();
    if (m_dayView->unreadableTold() != m_dayFailuresBeforeMarks)
        return; // the day's message said why already; the next day picked reads the marks
    if (TellDiaryFailure(QStringLiteral("カレンダーの印を読み込めませんでした。"), error))
        m_calendar->diaryChanged();
}

void CVelquistDlg::onClose()
{
    if (settleBeforeClosing())
        accept();
}

void CVelquistDlg::reject()
{
    if (settleBeforeClosing())
        QDialog::reject();
}

bool CVelquistDlg::settleBeforeClosing()
{
    if (!m_dayView->settleUnsavedChanges())
        return false;
    m_dayView->dropRecoveryCopy(); // whatever was unsaved is saved or let go by now
    if (!Settings::setBodyWidth(m_context.settings(), outerWidth()))
        TellSettingsNotWritten(m_context.settings());
    return true;
}

void CVelquistDlg::onSettings()
{
    CDlgSetIni dialog(m_diary, m_context, this);
    // An import joined into the shown day would be lost under its unsaved text at the next save.
    dialog.setBeforeImport([this] {
        if (!HasUnsavedChanges())
            return true;
        return ShowMessage(UnsavedChangesText(), ApplicationName(), MessageIcon::Question,
                           MessageButtons::OkCancel) == MessageAnswer::Ok &&
               SaveCommand();
    });
    const int result = dialog.exec();
    // The diary tells the calendar and the day of its replacement or import; what a restore or
    // an import brought besides (day folders, settings) is read again here.
    if (dialog.restored() || dialog.imported()) {
        m_calendar->diaryChanged();
        RefreshAttachmentButton();
    } else if (result != QDialog::Accepted) {
        return;
    }
    m_launcher->refill();
    // Fonts are made once when the window opens; a new face or size waits for the next start.
    applyColours(ReadMainColours(m_context.settings()));
}

// No help pages ship with the program: the button tells which version runs and where it keeps
// the diary, which is what a user asking for help most often needs to know.
void CVelquistDlg::onHelp()
{
    ShowMessage(QStringLiteral("Velquist v" VELQUIST_VERSION "\n\nデータフォルダ：\n") +
                    m_context.dataFolder().path(),
                ApplicationName(), MessageIcon::Information);
}
