#include "ui/dialogs/CDlgShowSchedule.h"

#include "common/Settings.h"
#include "res/Menu139.h"
#include "res/Template141.h"
#include "ui/DialogBuilder.h"
#include "ui/PopupMenu.h"
#include "ui/main/GridRowDelegate.h"
#include "ui/main/MainFonts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

namespace {

const QColor Background(150, 220, 220);

// Label, DateID, weekday and title follow an empty first column, as the list has always
// been laid out.
constexpr int LabelColumn = 1;
constexpr int DateColumn = 2;
constexpr int WeekdayColumn = 3;

const struct
{
    const char16_t* heading;
    int width;
    Qt::Alignment alignment;
} columns[] = {
    {u"", 0, Qt::AlignLeft},           {u"", 52, Qt::AlignRight},
    {u"日付", 82, Qt::AlignHCenter},   {u"曜", 26, Qt::AlignHCenter},
    {u"タイトル", 440, Qt::AlignLeft},
};

QString headingFor(int days)
{
    switch (days) {
    case 1:
        return QStringLiteral("明日の予定");
    case 2:
        return QStringLiteral("明後日までの予定");
    default:
        return QStringLiteral("%1日後までの予定").arg(days);
    }
}

} // namespace

CDlgShowSchedule::CDlgShowSchedule(const QList<ScheduleRow>& rows, const DataContext& context,
                                   QWidget* parent)
    : QDialog(parent), m_context(context)
{
    // A sizing frame with a close box, and no minimise or maximise boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    setUpList();
    showHeading();
    fillList(rows);
    recordMargins();
    applySizeLimits();
}

void CDlgShowSchedule::buildControls()
{
    DialogBuilder builder(Template141);
    builder.build(this);
    m_list = FindControl<QTreeWidget>(this, ScheduleNoticeId::List);
    m_heading = FindControl<QLabel>(this, ScheduleNoticeId::Heading);
    m_ok = FindControl<QPushButton>(this, ScheduleNoticeId::Ok);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    QPalette palette = m_heading->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_heading->setPalette(palette);

    m_rowMenu = MakePopupMenu(Menu139, this);
    connect(MenuCommand(m_rowMenu, MenuId::OpenResult), &QAction::triggered, this,
            &CDlgShowSchedule::chooseSelectedRow);
}

void CDlgShowSchedule::setUpList()
{
    const QString face = Settings::fontFace(m_context.settings());
    m_list->setFont(SizedFont(face, 10, QFont::Normal, this));
    m_list->setColumnCount(std::size(columns));
    QTreeWidgetItem* header = m_list->headerItem();
    for (int i = 0; i < m_list->columnCount(); ++i) {
        header->setText(i, QString::fromUtf16(columns[i].heading));
        header->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
    }
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setMinimumSectionSize(0);
    for (int i = 0; i < m_list->columnCount(); ++i)
        m_list->setColumnWidth(i, columns[i].width);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setItemDelegate(new GridRowDelegate(20, m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CDlgShowSchedule::showRowMenu);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
}

void CDlgShowSchedule::showHeading()
{
    const QString text = headingFor(Settings::scheduleDays(m_context.settings(), 1));
    setWindowTitle(QStringLiteral("予定告知\u3000") + text);
    m_heading->setText(text);
}

void CDlgShowSchedule::fillList(const QList<ScheduleRow>& rows)
{
    // Each row goes in on top: the rows come latest first, so the nearest day ends on top.
    for (const ScheduleRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        const QString texts[] = {QString(), row.label, row.dateId, row.weekday, row.title};
        // A screen reader reads the focused cell only, the first of which is empty: it is named
        // by the whole row.
        const QString whole =
            QStringLiteral("%1 %2（%3） %4").arg(row.label, row.dateId, row.weekday, row.title);
        for (int i = 0; i < m_list->columnCount(); ++i) {
            item->setText(i, texts[i]);
            item->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
            item->setData(i, Qt::AccessibleDescriptionRole, whole);
        }
        item->setData(0, Qt::AccessibleTextRole, whole);
        m_list->insertTopLevelItem(0, item);
    }
    // The IPA fonts draw digits wider than the faces these widths were chosen for: the label,
    // the date and the weekday widen to what they hold rather than lose their ends.
    for (int i = LabelColumn; i <= WeekdayColumn; ++i) {
        m_list->resizeColumnToContents(i);
        m_list->setColumnWidth(i, std::max(columns[i].width, m_list->columnWidth(i)));
    }
}

void CDlgShowSchedule::recordMargins()
{
    const QRect client = rect();
    const QRect list = m_list->geometry();
    m_listMargins = QMargins(list.left(), list.top(), client.right() - list.right(),
                             client.bottom() - list.bottom());
    const auto anchored = [client](QWidget* control) {
        const QRect place = control->geometry();
        return Anchored{control, client.width() - place.x(), client.height() - place.y()};
    };
    m_okPlace = anchored(m_ok);
    m_headingPlace = anchored(m_heading);
}

// The frame as the platform tells it, empty while it tells none. The widget's own frame
// geometry lags behind; and while a window manager is still framing the window, Qt may work the
// margins out from a frame that is not sized yet, which gives negative ones.
QSize CDlgShowSchedule::toldFrame() const
{
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return QSize(0, 0);
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The limits are outer sizes, while Qt sizes the client area; they follow the frame whenever
// it changes.
void CDlgShowSchedule::applySizeLimits()
{
    const QSize frame = toldFrame();
    if (frame == m_frame)
        return;
    m_frame = frame;
    setMinimumSize(MinimumOuterWidth - frame.width(), MinimumOuterHeight - frame.height());
    setMaximumSize(MaximumOuterWidth - frame.width(), QWIDGETSIZE_MAX);
}

// A window manager may tell the frame a moment after it shows the window, without moving or
// resizing it, so the dialog looks again for a little while. No frame comes offscreen, nor on a
// display without a window manager; the looking then ends by itself.
void CDlgShowSchedule::waitForFrame()
{
    applySizeLimits();
    if (!m_frame.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen") ||
        ++m_frameWaits > FrameWaitSteps)
        return;
    QTimer::singleShot(FrameWaitStepMs, this, &CDlgShowSchedule::waitForFrame);
}

void CDlgShowSchedule::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Background);
}

void CDlgShowSchedule::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_okPlace.control)
        return; // not laid out yet
    m_list->setGeometry(QRect(QPoint(), event->size()) - m_listMargins);
    for (const Anchored& place : {m_okPlace, m_headingPlace})
        place.control->move(event->size().width() - place.fromRight,
                            event->size().height() - place.fromBottom);
    applySizeLimits();
}

void CDlgShowSchedule::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    applySizeLimits();
}

void CDlgShowSchedule::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_frameWaits = 0;
    waitForFrame();
}

bool CDlgShowSchedule::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        chooseSelectedRow();
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on a selected row opens it; with none it falls through to OK.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasSelection()) {
            chooseSelectedRow();
            return true;
        }
        // Shift+F10 asks for the menu as the menu key does; Linux desktops do not turn it into
        // one. The menu comes up on the focused row.
        if (key == Qt::Key_F10 &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier) {
            showRowMenu(m_list->visualItemRect(m_list->currentItem()).center());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CDlgShowSchedule::hasSelection() const
{
    return !m_list->selectedItems().isEmpty();
}

void CDlgShowSchedule::chooseSelectedRow()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->isSelected()) {
            m_chosenDateId = item->text(DateColumn);
            accept();
            return;
        }
    }
}

void CDlgShowSchedule::showRowMenu(const QPoint& at)
{
    if (!hasSelection())
        return;
    m_rowMenu->popup(m_list->viewport()->mapToGlobal(at));
}
