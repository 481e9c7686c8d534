#include "ui/main/CVelquistDlg.h"

#include "common/AppFiles.h"
#include "common/Clock.h"
#include "common/Settings.h"
#include "files/SafetyCopies.h"
#include "res/AppIcon.h"
#include "res/Bitmap2069.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/ReadableColours.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/dialogs/CSXButton.h"
#include "ui/main/BodyCharacterCount.h"
#include "ui/main/DayFields.h"
#include "ui/main/DiaryCalendar.h"
#include "ui/main/Launcher.h"
#include "ui/main/MainPlacement.h"
#include "ui/main/ResultListView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

namespace {

// The smallest outer size the window can be dragged to.
constexpr QSize MinimumOuterSize(860, 450);
// How long the window waits for the window manager to tell its frame: 50 times 20 ms.
constexpr int FrameWaitSteps = 50;
constexpr int FrameWaitStepMs = 20;

} // namespace

CVelquistDlg::CVelquistDlg(QWidget* parent) : QDialog(parent), m_day(AppDataFolder().databaseFile())
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Month and weekday names in Japanese whatever the system's language is.
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    buildControls();
    setWindowIcon(ApplicationIcon());
    ApplyColours(ReadMainColours()); // the fields start in the default colours
    applyLook();
    FillLauncherList(m_launcher);
    m_yearsPastButton->setPicture(Bitmap2069Image(), 11, 12);
    fillYearsPastBox();
    create(); // a window of the platform's own, whose first exposure tells its frame
    m_designedClient = size();
    m_layout.measure(this);
    placeWindow();

    {
        // The calendar starts on today by the program's clock, not the system's.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(CurrentDate());
    }
    ShowDay();
    // F12, Enter and the arrows wherever the focus is, and the window's first exposure.
    qApp->installEventFilter(this);

    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(RecoveryDelayMs);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &CVelquistDlg::KeepUnsavedText);
    // Once the window runs, so that the question comes up over it.
    QMetaObject::invokeMethod(this, &CVelquistDlg::offerRecoveredDay, Qt::QueuedConnection);
    if (!AppSafetyRoot().isEmpty())
        m_safetyCopies = std::make_unique<SafetyCopies>(AppDataFolder(), AppSafetyRoot());
}

CVelquistDlg::~CVelquistDlg()
{
    qApp->removeEventFilter(this);
}

void CVelquistDlg::buildControls()
{
    DialogBuilder builder(MainWindowTemplate);
    builder.build(this, [](const ControlTemplate& control, QWidget* parent) -> QWidget* {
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
            return new DiaryCalendar(parent);
        case MainId::ResultList:
            return new ResultListView(parent);
        default:
            return nullptr;
        }
    });
    m_calendar = FindControl<DiaryCalendar>(this, MainId::Calendar);
    m_save = FindControl<QPushButton>(this, MainId::Save);
    m_editRadio = FindControl<QRadioButton>(this, MainId::EditRadio);
    m_readOnlyRadio = FindControl<QRadioButton>(this, MainId::ReadOnlyRadio);
    m_yearsPastButton = FindControl<CSXButton>(this, MainId::YearsPastButton);
    m_launcher = FindControl<QComboBox>(this, MainId::Launcher);
    m_openFiles = FindControl<QPushButton>(this, MainId::OpenFiles);
    m_results = FindControl<ResultListView>(this, MainId::ResultList);
    m_fields = std::make_unique<DayFields>(this, m_colours);
    // What the user types goes to the day's editing at once.
    for (DayField field : AllDayFields) {
        QWidget* widget = m_fields->widget(field);
        const auto edited = [this, field] { fieldEdited(field); };
        if (auto* line = qobject_cast<CMyEditDiary*>(widget))
            connect(line, &CMyEditDiary::changedByUser, this, edited);
        else
            connect(qobject_cast<CMyEditDiaryBody*>(widget), &CMyEditDiaryBody::changedByUser, this,
                    edited);
    }
    new BodyCharacterCount(m_fields->body(), FindControl<QLabel>(this, MainId::CharacterCount),
                           this);

    connect(m_editRadio, &QAbstractButton::pressed, this,
            [this] { setEditMode(EditMode::Editable); });
    // A day that could not be read is read again before it may be edited.
    connect(m_editRadio, &QAbstractButton::clicked, this, [this] {
        if (!m_day.wasRead())
            retryReadingDay();
    });
    connect(m_readOnlyRadio, &QAbstractButton::pressed, this,
            [this] { setEditMode(EditMode::ReadOnly); });
    connect(FindControl<QPushButton>(this, MainId::Minimise), &QPushButton::clicked, this,
            &QWidget::showMinimized);
}

void CVelquistDlg::applyLook()
{
    const QList<QLabel*> plainLabels = findChildren<QLabel*>(ControlName(NoControlId));
    for (QLabel* label : plainLabels) {
        if (label->text() == QStringLiteral("天候"))
            m_header.setRightLimit(label->x());
    }
    colourLabels();

    m_fonts = MakeMainFonts(this);
    m_fields->body()->setFont(m_fonts.body);
    FindControl<QWidget>(this, MainId::Title)->setFont(m_fonts.field);
    m_fields->weather()->setFont(m_fonts.field);
    m_results->setFont(m_fonts.list);
}

void CVelquistDlg::ApplyColours(const MainColours& colours)
{
    if (colours.font == m_colours.font && colours.body == m_colours.body)
        return;
    m_colours = colours;
    m_fields->showColours();
    colourLabels();
    update();
}

// The labels and radio buttons sit on the body colour, which the window paints whatever the
// theme: their text is set against it, never left to a dark theme's light text.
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
        control->setPalette(palette);
    }
}

void CVelquistDlg::fillYearsPastBox()
{
    auto* box = FindControl<QComboBox>(this, MainId::YearsPastBox);
    for (const char16_t* item : {u"3", u"5", u"7", u"10", u"20", u"30", u"全"})
        box->addItem(QString::fromUtf16(item));
    const QString chosen = Settings::yearCount(AppProfile());
    box->setCurrentIndex(0);
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).compare(chosen, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            break;
        }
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
    const QRect place = MainWindowPlacement(m_designedClient + frameSize(),
                                            Settings::bodyWidth(AppProfile()), m_resultAreaHeight,
                                            QGuiApplication::primaryScreen()->availableGeometry());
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
// offscreen platform); a display without a window manager never tells one.
void CVelquistDlg::settleFrame()
{
    if (m_frameKnown)
        return;
    const bool waitForFrame =
        !toldFrame() && QGuiApplication::platformName() != QLatin1String("offscreen");
    if (waitForFrame && m_frameWaits < FrameWaitSteps) {
        ++m_frameWaits;
        QTimer::singleShot(FrameWaitStepMs, this, &CVelquistDlg::settleFrame);
        return;
    }
    m_frameKnown = true;
    placeWindow();
}

void CVelquistDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_colours.body));
    m_header.paint(painter, m_fonts.header);
}

void CVelquistDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_layout.apply(this, event->size());
}
