#include "ui/main/DiaryCalendar.h"

#include "common/Clock.h"
#include "common/HolidayName.h"
#include "files/DayAttachments.h"
#include "store/Diary.h"
#include "ui/DialogBuilder.h"
#include "ui/ReadableColours.h"
#include "ui/main/CalendarDayCells.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolTip>

#include <algorithm>

namespace {

QTextCharFormat colouredText(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// Installs the days' names for screen readers before the base class makes its grid, which a
// screen reader may ask about from the moment it exists.
QWidget* withNamedDays(QWidget* parent)
{
    InstallCalendarDayCells();
    return parent;
}

} // namespace

DiaryCalendar::DiaryCalendar(const Diary& diary, QWidget* parent)
    : QCalendarWidget(withNamedDays(parent)), m_diary(diary)
{
    SetUpMonthCalendar(this);
    applyThemeColours();

    // The window turns the page with the calendar's signals blocked (so that no day change is
    // reported); the model below still says when the shown month changed.
    connect(this, &QCalendarWidget::currentPageChanged, this, &DiaryCalendar::followPage);
    // A day picked after the marks could not be read is one more try.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_marksFailed && isVisible())
            readMarks();
        else
            followPage();
    });
    if (auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        connect(view->model(), &QAbstractItemModel::dataChanged, this, &DiaryCalendar::followPage);
    m_header = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    if (m_header)
        m_header->installEventFilter(this);
    connect(&m_diary, &Diary::dayChanged, this, &DiaryCalendar::diaryChanged);
    connect(&m_diary, &Diary::daysChanged, this, &DiaryCalendar::diaryChanged);
    connect(&m_diary, &Diary::replaced, this, &DiaryCalendar::diaryChanged);
}

QColor DiaryCalendar::scheduleColour()
{
    return QColor(160, 238, 255); // a paler cyan than the header band of days to come
}

// Sundays red as holidays are, Saturdays blue, as Japanese calendars have them: deep on a light
// background, pale on a dark one; deeper still on a schedule's cyan.
QColor DiaryCalendar::dayTextColour(Qt::DayOfWeek day, Background background)
{
    const bool sunday = day == Qt::Sunday;
    switch (background) {
    case Background::Light:
        return sunday ? QColor(220, 0, 0) : QColor(0, 0, 220);
    case Background::Dark:
        return sunday ? QColor(255, 120, 120) : QColor(140, 170, 255);
    case Background::Schedule:
        break;
    }
    return sunday ? QColor(180, 0, 0) : QColor(0, 0, 220);
}

QColor DiaryCalendar::attachmentColour()
{
    return QColor(240, 130, 0);
}

QColor DiaryCalendar::todayFrameColour()
{
    return QColor(0, 150, 150);
}

QDate DiaryCalendar::firstVisibleDay(int year, int month, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate first(year, month, 1);
    const int before = (first.dayOfWeek() - firstDayOfWeek + 7) % 7;
    return first.addDays(-(before == 0 ? 7 : before));
}

QDate DiaryCalendar::dayOfCell(int row, int column) const
{
    const int weekdayRows = horizontalHeaderFormat() == NoHorizontalHeader ? 0 : 1;
    const int weekColumns = verticalHeaderFormat() == NoVerticalHeader ? 0 : 1;
    const int index = (row - weekdayRows) * 7 + column - weekColumns;
    if (row < weekdayRows || column < weekColumns || index >= VisibleDays)
        return QDate();
    return firstVisibleDay(yearShown(), monthShown(), firstDayOfWeek()).addDays(index);
}

void DiaryCalendar::diaryChanged()
{
    m_year.reset();
    if (isVisible())
        readMarks();
    else
        m_marksStart = QDate(); // read when shown
}

void DiaryCalendar::setAttached(QDate day, bool attached)
{
    if (!m_marksStart.isValid() || day < m_marksStart || day >= m_marksStart.addDays(VisibleDays) ||
        isAttached(day) == attached)
        return;
    m_marks[day].attached = attached;
    if (auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        view->viewport()->update();
}

void DiaryCalendar::followPage()
{
    if (!isVisible())
        return;
    // A window left open over midnight moves today's frame and ends yesterday's schedule.
    if (firstVisibleDay(yearShown(), monthShown(), firstDayOfWeek()) != m_marksStart ||
        CurrentDate() != m_today)
        readMarks();
}

void DiaryCalendar::readMarks()
{
    m_marksStart = firstVisibleDay(yearShown(), monthShown(), firstDayOfWeek());
    const QDate last = m_marksStart.addDays(VisibleDays - 1);
    m_today = CurrentDate();
    m_marks.clear();

    const DiaryRead<QList<DiaryDay>> days = m_diary.days(m_marksStart, last);
    m_marksFailed = !days.ok();
    for (const DiaryDay& day : days.ok() ? days.value() : QList<DiaryDay>()) {
        Marks& marks = m_marks[day.date];
        marks.written = day.written;
        marks.scheduled = day.titled && day.date > m_today;
    }
    const QSet<QDate> attached = ListAttachedDays(m_diary.folder().path(), m_marksStart, last);
    for (const QDate& day : attached)
        m_marks[day].attached = true;
    applyFormats();
    if (!days.ok())
        emit marksUnreadable(days.error());
}

// The days are drawn on the theme's field colour, light or dark, the weekday names above them on
// its alternate one: Sundays and Saturdays in a shade that reads on both. The days of the months
// around are dimmed by the theme, some of them (grey on white, grey on a dark grey) too far to be
// made out.
void DiaryCalendar::applyThemeColours()
{
    const QPalette& theme = palette();
    const QColor days = theme.color(QPalette::Base);
    const QColor names = theme.color(QPalette::AlternateBase);
    const Background background = IsDarkColour(days) ? Background::Dark : Background::Light;
    for (Qt::DayOfWeek day : {Qt::Sunday, Qt::Saturday})
        setWeekdayTextFormat(day, colouredText(ShadeReadableOn(dayTextColour(day, background),
                                                               {days, names}, ReadingContrast)));
    if (auto* grid = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        QPalette dimmed = grid->palette();
        dimmed.setColor(QPalette::Disabled, QPalette::Text,
                        ShadeReadableOn(theme.color(QPalette::Disabled, QPalette::Text), {days},
                                        DimmedContrast));
        grid->setPalette(dimmed);
    }
}

void DiaryCalendar::applyFormats()
{
    setDateTextFormat(QDate(), QTextCharFormat()); // forgets the formats of the last page
    const QBrush holidayColour = weekdayTextFormat(Qt::Sunday).foreground();
    for (int i = 0; i < VisibleDays; ++i) {
        const QDate day = m_marksStart.addDays(i);
        const Marks marks = m_marks.value(day);
        const QString holiday = HolidayName(day);
        if (!marks.written && !marks.scheduled && holiday.isEmpty())
            continue;
        QTextCharFormat format;
        if (marks.written)
            format.setFontWeight(QFont::Bold);
        if (!holiday.isEmpty()) {
            format.setForeground(holidayColour);
            format.setToolTip(holiday);
        }
        // The schedule's light colour with text that reads on it, whatever the theme.
        if (marks.scheduled) {
            format.setBackground(scheduleColour());
            const Qt::DayOfWeek weekday =
                holiday.isEmpty() ? Qt::DayOfWeek(day.dayOfWeek()) : Qt::Sunday;
            format.setForeground(
                weekday == Qt::Sunday || weekday == Qt::Saturday
                    ? dayTextColour(weekday, Background::Schedule)
                    : ReadableOn(scheduleColour(), palette().color(QPalette::Text)));
        }
        setDateTextFormat(day, format);
    }
}

QString DiaryCalendar::yearSummaryText()
{
    const int year = yearShown();
    if (!m_year || m_year->first != year) {
        const DiaryRead<DiaryYear> summary = m_diary.year(year);
        if (!summary.ok())
            return QStringLiteral("%1年の日記：読み込めません").arg(year);
        m_year = std::pair{year, summary.value()};
    }
    return QStringLiteral("%1年の日記：%2日分、%3文字")
        .arg(year)
        .arg(locale().toString(m_year->second.writtenDays),
             locale().toString(m_year->second.bodyCharacters));
}

void DiaryCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    const bool attached = isAttached(date);
    const bool today = date == m_today;
    if (!attached && !today)
        return;
    painter->save();
    if (today) {
        painter->setPen(QPen(todayFrameColour(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    if (attached) {
        // A small corner triangle, clear of the number and of the selection's colour.
        const int size = std::max(5, rect.height() * 2 / 5);
        const QPoint corner = rect.topRight() + QPoint(1, 0);
        const QPoint triangle[] = {corner - QPoint(size, 0), corner, corner + QPoint(0, size)};
        painter->setPen(Qt::NoPen);
        painter->setBrush(attachmentColour());
        painter->drawPolygon(triangle, 3);
    }
    painter->restore();
}

void DiaryCalendar::changeEvent(QEvent* event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyThemeColours();
        if (m_marksStart.isValid())
            applyFormats();
    }
}

void DiaryCalendar::showEvent(QShowEvent* event)
{
    QCalendarWidget::showEvent(event);
    followPage();
}

bool DiaryCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), yearSummaryText(),
                           m_header);
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}
