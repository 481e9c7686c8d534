#include "ui/main/CVelquistDlg.h"

#include "common/AppFiles.h"
#include "common/Clock.h"
#include "files/SafetyCopies.h"
#include "res/AppIcon.h"
#include "res/Bitmap2069.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/dialogs/CSXButton.h"
#include "ui/main/BodyCharacterCount.h"
#include "ui/main/DayFields.h"
#include "ui/main/DiaryCalendar.h"
#include "ui/main/Launcher.h"
#include "ui/main/MainPlacement.h"
#include "ui/main/ResultList.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The smallest outer size the window can be dragged to.
constexpr QSize MinimumOuterSize(860, 450);

} // namespace

CVelquistDlg::CVelquistDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Month and weekday names in Japanese whatever the system's language is.
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    buildControls();
    setWindowIcon(ApplicationIcon());
    ApplyColours(ReadMainColours()); // the fields start in the default colours
    m_save->setEnabled(false);       // the first change enables it
    applyLook();
    FillLauncherList(m_launcher);
    m_yearsPastButton->setPicture(Bitmap2069Image(), 11, 12);
    fillYearsPastBox();
    create(); // a window of the platform's own, so that its frame is known where it can be
    applyMinimumSize();
    m_layout.measure(this);
    placeWindow();

    {
        // The calendar starts on today by the program's clock, not the system's.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(CurrentDate());
    }
    ShowDay();
    qApp->installEventFilter(this); // F12, Enter and the arrows wherever the focus is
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
    m_fields = std::make_unique<DayFields>(this, m_colours);
    new BodyCharacterCount(m_fields->body(), FindControl<QLabel>(this, MainId::CharacterCount),
                           this);

    connect(m_editRadio, &QAbstractButton::pressed, this, [this] { setEditMode(Editable); });
    connect(m_readOnlyRadio, &QAbstractButton::pressed, this, [this] { setEditMode(ReadOnly); });
    connect(FindControl<QPushButton>(this, MainId::Minimise), &QPushButton::clicked, this,
            &QWidget::showMinimized);
}

void CVelquistDlg::applyLook()
{
    const QList<QLabel*> plainLabels = findChildren<QLabel*>(ControlName(NoControlId));
    for (QLabel* label : plainLabels) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ToQColor(PlainLabelColour));
        label->setPalette(palette);
        if (label->text() == QStringLiteral("天候"))
            m_header.setRightLimit(label->x());
    }

    m_fonts = MakeMainFonts(this);
    m_fields->body()->setFont(m_fonts.body);
    FindControl<QWidget>(this, MainId::Title)->setFont(m_fonts.field);
    m_fields->weather()->setFont(m_fonts.field);
    SetUpResultList(FindControl<QTreeWidget>(this, MainId::ResultList), m_fonts.list);
}

void CVelquistDlg::ApplyColours(const MainColours& colours)
{
    if (colours.font == m_colours.font && colours.body == m_colours.body)
        return;
    m_colours = colours;
    m_fields->setColours(m_colours);
    update();
}

void CVelquistDlg::fillYearsPastBox()
{
    auto* box = FindControl<QComboBox>(this, MainId::YearsPastBox);
    for (const char16_t* item : {u"3", u"5", u"7", u"10", u"20", u"30", u"全"})
        box->addItem(QString::fromUtf16(item));
    const QString chosen =
        AppProfile().getString(QStringLiteral("BODY"), QStringLiteral("year_count"));
    box->setCurrentIndex(0);
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).compare(chosen, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            break;
        }
    }
}

// The outer size is what the settings and the rules speak of, while Qt sizes the client area;
// and the frame's size is known only once the window manager has framed the window. When it
// changes, the client area gives way so that the outer size stays as placed.
void CVelquistDlg::applyMinimumSize()
{
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(MinimumOuterSize - frame);
}

void CVelquistDlg::keepOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    if (frame == m_frame)
        return;
    const QSize grown = frame - m_frame;
    m_frame = frame;
    applyMinimumSize();
    resize(size() - grown);
}

void CVelquistDlg::placeWindow()
{
    const QSize frame = frameGeometry().size() - size();
    m_frame = frame;
    const QRect place = MainWindowPlacement(
        size() + frame,
        AppProfile().getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300),
        m_resultAreaHeight, QGuiApplication::primaryScreen()->availableGeometry());
    m_collapsedHeight = place.height();
    move(place.topLeft());
    resize(place.size() - frame);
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
    keepOuterSize();
}

void CVelquistDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    keepOuterSize();
}

void CVelquistDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    keepOuterSize();
}
