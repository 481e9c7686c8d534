#pragma once

#include "store/DiaryDays.h"
#include "store/DiaryResult.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHash>

#include <optional>

class Diary;

// The month calendar of the main window, showing what the diary holds: days with an entry in
// bold, days whose attachment folder holds files with a small mark in the corner, days after
// today with a schedule entry on a colour of their own, today in a frame, and public holidays
// in red like Sundays with their names as tooltips. The marks of the visible weeks are read
// when the calendar is first shown, whenever it turns to another month or a day is picked on
// another date than the marks' today, and when the window says the diary changed. The month
// header's tooltip tells the shown year's written days and characters, read only when it is asked
// for. A screen reader hears each day's whole date, its holiday and whether it has an entry.
class DiaryCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    // Shows the marks of `diary` and of the day folders beside it; they follow every change the
    // diary tells of.
    explicit DiaryCalendar(const Diary& diary, QWidget* parent = nullptr);

    // The marks are read again, the year summary later: after the diary changed, after day
    // folders came or went, and to try again after the marks could not be read.
    void diaryChanged();
    // One day's attachment mark, after its folder was counted.
    void setAttached(QDate day, bool attached);

    // The weeks the calendar shows for its month: six, starting with at least one day of the
    // month before.
    static QDate firstVisibleDay(int year, int month, Qt::DayOfWeek firstDayOfWeek);
    static constexpr int VisibleDays = 42;

    // The day in a cell of the grid (row and column of its model); invalid for the row of
    // weekday names.
    QDate dayOfCell(int row, int column) const;

    bool isWritten(QDate day) const { return m_marks.value(day).written; }
    bool isScheduled(QDate day) const { return m_marks.value(day).scheduled; }
    bool isAttached(QDate day) const { return m_marks.value(day).attached; }
    // The first day the present marks were read for; invalid before the first reading.
    QDate marksStart() const { return m_marksStart; }

    // "2026年の日記：12日分、3,456文字" for the shown year.
    QString yearSummaryText();

signals:
    // The diary could not be read for the marks: the calendar shows none of the diary's marks
    // (holidays and attachments still) until they are read again, at the latest on the next
    // day picked or page turned.
    void marksUnreadable(const DiaryError& error);

public:
    // The colours of the marks.
    static QColor scheduleColour();
    enum class Background
    {
        Light,
        Dark,
        Schedule,
    };
    // The text of Sundays and holidays (`Qt::Sunday`) or Saturdays on a background; a theme whose
    // colours it does not read on gets a lighter or darker shade of it.
    static QColor dayTextColour(Qt::DayOfWeek day, Background background);
    static QColor attachmentColour();
    static QColor todayFrameColour();

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Marks
    {
        bool written = false;
        bool scheduled = false;
        bool attached = false;
    };

    // Reads the marks when the shown page or today is not the one they were read for.
    void followPage();
    void readMarks();
    void applyThemeColours();
    void applyFormats();

    const Diary& m_diary;
    QWidget* m_header = nullptr; // the month header: month, year and the arrows
    QHash<QDate, Marks> m_marks;
    QDate m_marksStart;
    bool m_marksFailed = false;
    QDate m_today;
    std::optional<std::pair<int, DiaryYear>> m_year;
};
