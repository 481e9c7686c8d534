/*
 * Opens the main window through MainWindowFixture with today fixed on 2026-09-16 and checks what
 * the calendar and the header show of the diary. Entries make days bold; days after today with a
 * title of more than white space get the schedule colour; day folders holding a file that is not
 * hidden are marked as attached; holidays get the Sunday red and their names as tooltips. The
 * tests check that these marks follow page changes, saves, copies, a restore and a new day, and
 * also check the header's holiday name and fitting, the month header's yearly figures, the drawn
 * month arrows and the body's character count. The helpers below reach the calendar by its control
 * id and its inner grid by the object name Qt gives it.
 */
#include "MainWindowFixture.h"
#include "common/AppFiles.h"
#include "common/Dates.h"
#include "res/Template102.h"
#include "res/Template135.h"
#include "support/DiaryFile.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/MonthArrowStyle.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/DiaryCalendar.h"
#include "ui/main/HeaderBand.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

namespace {

// A Wednesday in the week before the autumn holidays: 09/21 敬老の日, 09/22 国民の休日 and
// 09/23 秋分の日.
const QDate today(2026, 9, 16);

DiaryCalendar* calendarOf(QWidget* window)
{
    return FindControl<DiaryCalendar>(window, MainId::Calendar);
}

QTableView* gridOf(QWidget* window)
{
    // The table inside QCalendarWidget; its model holds the weekday header and the day numbers.
    return calendarOf(window)->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

void attach(QDate day, const QString& name)
{
    // The day's folder is named yyyy_MM_dd: 2026-09-03 gives "2026_09_03".
    const QString folder = AppDataFolder().item(day.toString(QStringLiteral("yyyy_MM_dd")));
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte, so the folder is not empty.
    QCOMPARE(file.write("x"), 1);
}

bool isBold(const DiaryCalendar* calendar, QDate day)
{
    // Only the date's own format is read; weekday formats are not mixed in.
    return calendar->dateTextFormat(day).fontWeight() == QFont::Bold;
}

QColor backgroundOf(const DiaryCalendar* calendar, QDate day)
{
    return calendar->dateTextFormat(day).background().color();
}

QString countShown(QWidget* window)
{
    // The label's full text, prefix included, as in "文字数：3".
    return FindControl<QLabel>(window, MainId::CharacterCount)->text();
}

} // namespace

class DiaryCalendarTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before the window exists, so its fonts resolve to the Japanese faces.
        RegisterJapaneseFontSubstitutions();
        InstallMonthArrowStyle(); // as the program does, before the first calendar
    }

    void visibleWeeksAreThoseTheGridShows_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        // 2026-09-01 is a Tuesday: the grid starts on Sunday 2026-08-30, two days into August.
        QTest::newRow("starts on a Tuesday") << 2026 << 9;
        // February 2026 starts on a Sunday; the grid still shows a whole week of January before
        // it.
        QTest::newRow("starts on a Sunday: a week before") << 2026 << 2;
        // Six days of July come before August 2026.
        QTest::newRow("starts on a Saturday") << 2026 << 8;
        // 29 days, so the days after the month differ from a common year.
        QTest::newRow("leap February") << 2024 << 2;
    }
    void visibleWeeksAreThoseTheGridShows()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        calendarOf(&window)->setCurrentPage(year, month);
        const QDate first = DiaryCalendar::firstVisibleDay(year, month, Qt::Sunday);
        // The last day filling row 6, column 6: for September 2026, 2026-08-30 plus 41 days is
        // 2026-10-10.
        const QDate last = first.addDays(DiaryCalendar::VisibleDays - 1);
        // The calendar's marks must cover exactly the days the grid shows.
        QCOMPARE(calendarOf(&window)->marksStart(), first);
        // Row 0 of the grid is the weekday header; the days fill rows 1 to 6.
        const QAbstractItemModel* grid = gridOf(&window)->model();
        QCOMPARE(grid->rowCount(), 7);
        QCOMPARE(grid->index(1, 0).data().toInt(), first.day());
        QCOMPARE(grid->index(6, 6).data().toInt(), last.day());
        // The week starts on Sunday, the weekday passed to firstVisibleDay.
        QCOMPARE(first.dayOfWeek(), int(Qt::Sunday));
    }

    void marksOfTheShownMonth()
    {
        MainWindowFixture fixture(today);
        // The first and the last visible days of September 2026: both must be marked.
        fixture.insert(QStringLiteral("2026/08/30"), QStringLiteral("前の月"));
        fixture.insert(QStringLiteral("2026/09/01"), QString(), QStringLiteral("本文だけ"));
        fixture.insert(QStringLiteral("2026/09/02"), QString()); // emptied by the user
        fixture.insert(QStringLiteral("2026/09/16"), QStringLiteral("今日"));
        fixture.insert(QStringLiteral("2026/09/19"), QStringLiteral("敬老会"));
        fixture.insert(QStringLiteral("2026/09/22"), QStringLiteral("祖母の家へ"));
        // A full-width space as the title: bold for its body, yet no schedule.
        fixture.insert(QStringLiteral("2026/09/25"), QStringLiteral("　"), QStringLiteral("メモ"));
        fixture.insert(QStringLiteral("2026/10/10"), QStringLiteral("次の月"));
        attach(QDate(2026, 9, 3), QStringLiteral("写真.jpg"));
        attach(QDate(2026, 9, 22), QStringLiteral("地図.png"));
        // A hidden file alone does not count as an attachment, and neither does the empty folder
        // below.
        attach(QDate(2026, 9, 11), QStringLiteral(".hidden"));
        QVERIFY(QDir().mkpath(AppDataFolder().item(QStringLiteral("2026_09_12"))));
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);

        // Entries in bold, in the month and in the visible days around it.
        QVERIFY(isBold(calendar, QDate(2026, 8, 30)));
        // An empty title with a body is still an entry.
        QVERIFY(isBold(calendar, QDate(2026, 9, 1)));
        QVERIFY(!isBold(calendar, QDate(2026, 9, 2)));
        // The full-width space title, bold for its body.
        QVERIFY(isBold(calendar, QDate(2026, 9, 25)));
        QVERIFY(isBold(calendar, QDate(2026, 10, 10)));
        // Schedule entries: days after today with a title of more than white space.
        for (QDate day : {QDate(2026, 9, 19), QDate(2026, 9, 22), QDate(2026, 10, 10)}) {
            QVERIFY(calendar->isScheduled(day));
            QCOMPARE(backgroundOf(calendar, day), DiaryCalendar::scheduleColour());
        }
        // 2026-08-30 is past, 2026-09-16 is today and not after it, and 2026-09-25 has only white
        // space as its title.
        for (QDate day : {QDate(2026, 8, 30), QDate(2026, 9, 16), QDate(2026, 9, 25)})
            QVERIFY(!calendar->isScheduled(day));
        // Attachments: folders holding a file that is not hidden.
        QVERIFY(calendar->isAttached(QDate(2026, 9, 3)));
        QVERIFY(calendar->isAttached(QDate(2026, 9, 22)));
        // Only a hidden file in the folder.
        QVERIFY(!calendar->isAttached(QDate(2026, 9, 11)));
        // An empty folder.
        QVERIFY(!calendar->isAttached(QDate(2026, 9, 12)));
        // Holidays in the Sundays' red with their names, a deeper red on a schedule's colour;
        // Saturdays blue.
        const QColor sunday = calendar->weekdayTextFormat(Qt::Sunday).foreground().color();
        // Only compared against Sunday's, so any colour other than Sunday's red passes for
        // Saturday.
        QVERIFY(calendar->weekdayTextFormat(Qt::Saturday).foreground().color() != sunday);
        const QAbstractItemModel* grid = gridOf(&window)->model();
        const struct
        {
            QDate day;
            const char16_t* name;
        } holidays[] = {{QDate(2026, 9, 21), u"敬老の日"},
                        {QDate(2026, 9, 22), u"国民の休日"},
                        {QDate(2026, 9, 23), u"秋分の日"}};
        for (const auto& holiday : holidays) {
            // 2026-09-22 has a scheduled entry and takes the deeper red; 2026-09-21 and 2026-09-23
            // have none and take Sunday's.
            const QColor red =
                calendar->isScheduled(holiday.day)
                    ? DiaryCalendar::dayTextColour(Qt::Sunday, DiaryCalendar::Background::Schedule)
                    : sunday;
            QCOMPARE(calendar->dateTextFormat(holiday.day).foreground().color(), red);
            // Days from the grid's first cell: 2026-09-21 is 22 days after 2026-08-30, so row 1 +
            // 22 / 7 = 4 and column 22 % 7 = 1, a Monday.
            const int cell = calendar->marksStart().daysTo(holiday.day);
            QCOMPARE(grid->index(1 + cell / 7, cell % 7).data(Qt::ToolTipRole).toString(),
                     QString::fromUtf16(holiday.name));
        }
        // An ordinary weekday carries no tooltip.
        QVERIFY(calendar->dateTextFormat(QDate(2026, 9, 24)).toolTip().isEmpty());
        SaveScreenshotIfAsked(&window, QStringLiteral("calendar_marks"));
    }

    // The window turns pages with the calendar's signals blocked; the marks follow all the same.
    void marksFollowEveryPageChange()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/11/03"), QStringLiteral("文化祭"));
        fixture.insert(QStringLiteral("2025/01/05"), QStringLiteral("書き初め"));
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);

        // 2026-11-01 is a Sunday, so the page starts a whole week before it, on 2026-10-25.
        window.ShowDay(QDate(2026, 11, 20));
        QCOMPARE(calendar->marksStart(), QDate(2026, 11, 1).addDays(-7));
        QVERIFY(isBold(calendar, QDate(2026, 11, 3)));
        QCOMPARE(calendar->dateTextFormat(QDate(2026, 11, 3)).toolTip(),
                 QStringLiteral("文化の日"));
        QVERIFY(!isBold(calendar, QDate(2026, 9, 16))); // the last page's marks are gone

        // A day in another year, by its date id, turns the page as well.
        window.GoToDay(QStringLiteral("2025/01/10"));
        QVERIFY(isBold(calendar, QDate(2025, 1, 5)));
        QVERIFY(!calendar->isScheduled(QDate(2025, 1, 5))); // in the past

        // Turned by the calendar itself and not by the window.
        calendar->showNextMonth();
        QCOMPARE(calendar->marksStart(), DiaryCalendar::firstVisibleDay(2025, 2, Qt::Sunday));
        QCOMPARE(calendar->dateTextFormat(QDate(2025, 2, 11)).toolTip(),
                 QStringLiteral("建国記念の日"));
    }

    void aNewDayEndsYesterdaysSchedule()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/09/17"), QStringLiteral("明日の予定"));
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);
        QVERIFY(calendar->isScheduled(QDate(2026, 9, 17)));

        fixture.clock.advanceDays(1); // the window stayed open over midnight
        // A new selection makes the calendar work its marks out again with the clock's new today.
        calendar->setSelectedDate(QDate(2026, 9, 20));
        // 2026-09-17 is now today and not after it: no schedule any more, but still bold as an
        // entry.
        QVERIFY(!calendar->isScheduled(QDate(2026, 9, 17)));
        QVERIFY(isBold(calendar, QDate(2026, 9, 17)));
    }

    void aSaveMarksTheDayAtOnce()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);
        const QDate tomorrow = today.addDays(1);
        // An empty future day: nothing is marked yet.
        window.ShowDay(tomorrow);
        QVERIFY(!isBold(calendar, tomorrow));

        QTest::keyClicks(FindControl<QWidget>(&window, MainId::Title), QStringLiteral("plan"));
        QTest::keyClick(&window, Qt::Key_F12);
        // Marked at once after the save, without a page change.
        QVERIFY(isBold(calendar, tomorrow));
        QVERIFY(calendar->isScheduled(tomorrow));
    }

    void attachingAndEmptyingMoveTheMark()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen.txt");
        {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);
        QVERIFY(!calendar->isAttached(today));

        // The next file choice returns the one file, and the next question is answered Yes.
        choosers.nextFiles.append(QStringList{chosen});
        fixture.messages.answerNext(MessageAnswer::Yes);
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::SaveFiles), Qt::LeftButton);
        // Marked at once after the copy, without a page change.
        QVERIFY(calendar->isAttached(today));

        // Emptied in the file manager: the day's next showing counts the folder again.
        QVERIFY(QFile::remove(AppDataFolder().item(QStringLiteral("2026_09_16/chosen.txt"))));
        // Showing the day again reads the folder anew.
        window.ShowDay(today);
        QVERIFY(!calendar->isAttached(today));
    }

    void aCopyThatFailsHalfWayStillShowsWhatArrived()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString first = fixture.home.documents() + QStringLiteral("/first.txt");
        {
            QFile file(first);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CVelquistDlg& window = fixture.open();
        // The second file is never written, so its copy fails after the first one has arrived.
        choosers.nextFiles.append({first, fixture.home.documents() + QStringLiteral("/gone")});
        fixture.messages.answerNext(MessageAnswer::Yes);
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::SaveFiles), Qt::LeftButton);
        QCOMPARE(fixture.messages.shown().last().text, QStringLiteral("コピーが失敗しました。"));
        // The file that did arrive is enough to mark the day.
        QVERIFY(calendarOf(&window)->isAttached(today));
    }

    // A restore from the settings dialog replaces the whole diary: the window shows the restored
    // one at once, the shown day's texts and the calendar's marks, without a restart.
    void aRestoreShowsTheRestoredDiaryAtOnce()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        // A safety folder under the test's home; reset afterwards so that no later test sees it.
        SetAppSafetyRoot(fixture.home.documents() + QStringLiteral("/../share/Velquist/safety"));
        const auto noSafetyRootAfterwards = qScopeGuard([] { SetAppSafetyRoot(QString()); });
        fixture.insert(MakeDateId(today), QStringLiteral("今日の題"), QStringLiteral("今日の本文"));

        // The backup: the same day written otherwise, and a day this diary lacks, with a file.
        const QString backup = fixture.home.documents() + QStringLiteral("/USB/Velquist_BAK");
        QVERIFY(QDir().mkpath(backup));
        const QString backupDatabase = backup + QStringLiteral("/Velquist.db3");
        // Zero from CreateDiaryDatabase is success.
        QCOMPARE(CreateDiaryDatabase(backupDatabase), 0);
        DiaryEntry day;
        day.dateId = MakeDateId(today);
        day.title = QStringLiteral("復元した題");
        day.diary = QStringLiteral("復元した本文");
        QVERIFY(InsertEntry(backupDatabase, day).ok);
        day.dateId = QStringLiteral("2026/09/10");
        day.title = QStringLiteral("復元された日");
        day.diary = QString(4000, u'字'); // a larger database than the live one
        QVERIFY(InsertEntry(backupDatabase, day).ok);
        const QString dayFolder = backup + QStringLiteral("/2026_09_10");
        QVERIFY(QDir().mkpath(dayFolder));
        QFile photo(dayFolder + QStringLiteral("/復元.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write("x") == 1);
        photo.close();

        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);
        QCOMPARE(title->text(), QStringLiteral("今日の題"));
        // Before the restore the live diary has no 2026-09-10.
        QVERIFY(!isBold(calendar, QDate(2026, 9, 10)));

        // The answers are queued before the click: the backup folder for the folder chooser, Ok
        // for the confirmation.
        choosers.nextFolders = {backup};
        fixture.messages.answerNext(MessageAnswer::Ok); // "…全て復元します、よろしいですか？"
        // Set up before clicking Settings, because the click does not return while the modal
        // settings dialog is open.
        OnNextModalDialog([](QWidget* dialog) {
            QTest::mouseClick(FindControl<QPushButton>(dialog, SettingsId::Restore),
                              Qt::LeftButton);
            // Closing the settings dialog lets the click return; the restore has already run
            // inside it.
            static_cast<QDialog*>(dialog)->reject();
        });
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Settings), Qt::LeftButton);

        QCOMPARE(fixture.messages.shown().last().title, QStringLiteral("Velquist 完了"));
        QCOMPARE(title->text(), QStringLiteral("復元した題"));
        QCOMPARE(FindControl<CMyEditDiaryBody>(&window, MainId::Body)->text(),
                 QStringLiteral("復元した本文"));
        // Texts put in by the restore are not the user's unsaved changes.
        QVERIFY(!window.HasUnsavedChanges());
        QVERIFY(isBold(calendar, QDate(2026, 9, 10)));
        QVERIFY(isBold(calendar, today));
        // The backup's day folder with its photo came along.
        QVERIFY(calendar->isAttached(QDate(2026, 9, 10)));
    }

    void headerNamesTheHoliday_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("header");
        // The first word follows the day against today: future, past or today; then the year with
        // its era, the date, the weekday and a holiday's name if there is one.
        QTest::newRow("new year") << QDate(2027, 1, 1)
                                  << QStringLiteral("未来 2027(令和9年) 1月01日(金) 元日");
        QTest::newRow("in between")
            << QDate(2026, 9, 22) << QStringLiteral("未来 2026(令和8年) 9月22日(火) 国民の休日");
        // 2026-05-06, before today: a past day and a substitute holiday.
        QTest::newRow("substitute")
            << QDate(2026, 5, 6) << QStringLiteral("過去 2026(令和8年) 5月06日(水) 振替休日");
        // No holiday: the header ends with the weekday.
        QTest::newRow("no holiday") << today << QStringLiteral("本日 2026(令和8年) 9月16日(水)");
    }
    void headerNamesTheHoliday()
    {
        QFETCH(QDate, day);
        QFETCH(QString, header);
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        window.ShowDay(day);
        QCOMPARE(window.dayHeader(), header);
    }

    // The name makes the header longer than the room left of "天候": the band stops there and
    // its text is written smaller, all of it inside the band.
    void aLongHeaderStaysLeftOfTheWeatherLabel()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        window.ShowDay(QDate(2026, 11, 23));
        QCOMPARE(window.dayHeader(),
                 QStringLiteral("未来 2026(令和8年) 11月23日(月) 勤労感謝の日"));
        int labelLeft = 0;
        // The weather label has no id, so it is found by its text.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("天候"))
                labelLeft = label->x();
        }
        QVERIFY(labelLeft > 0);

        // The painted window, so that the band and its text are measured as drawn.
        const QImage shot = window.grab().toImage();
        const QColor fill = HeaderBand::fillColour(DayKind::Future);
        const QColor text = HeaderBand::textColour(DayKind::Future);
        int bandEnd = 0;
        int textEnd = 0;
        for (int x = 0; x < shot.width(); ++x) {
            // Ten pixels into the band: the last column still in the band's fill colour is its
            // end.
            if (shot.pixelColor(x, HeaderBand::Margin + 10) == fill)
                bandEnd = x;
            // The last column holding a pixel of the text colour anywhere in the header's rows is
            // the text's end.
            for (int y = HeaderBand::Margin; y < 30; ++y) {
                if (shot.pixelColor(x, y) == text)
                    textEnd = x;
            }
        }
        QVERIFY2(bandEnd < labelLeft,
                 qPrintable(QStringLiteral("%1 %2").arg(bandEnd).arg(labelLeft)));
        // With the label at 400 pixels the text must go past 300: the holiday's name is drawn, not
        // cut off early.
        QVERIFY(textEnd > labelLeft * 3 / 4); // the name is written, near the band's end
        QVERIFY(textEnd < bandEnd);
        SaveScreenshotIfAsked(&window, QStringLiteral("calendar_long_header"));
    }

    void monthHeaderTellsTheYear()
    {
        MainWindowFixture fixture(today);
        // The title is not counted and the line break is not counted: "初詣に" and "行った" make 6
        // characters.
        fixture.insert(QStringLiteral("2026/01/01"), QStringLiteral("元日"),
                       QStringLiteral("初詣に\r\n行った"));
        // 𠮷 takes two UTF-16 units but counts as one: 3 characters, 9 in all for 2026 over 2 days.
        fixture.insert(QStringLiteral("2026/09/01"), QString(), QStringLiteral("𠮷野家"));
        fixture.insert(QStringLiteral("2026/09/02"), QString()); // emptied: no written day
        // Another year: counted only on its own page, as 4 characters.
        fixture.insert(QStringLiteral("2025/12/31"), QStringLiteral("前年"),
                       QStringLiteral("数えない"));
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);
        auto* header = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        QVERIFY(header);

        // Sends the header the help event a hover would send and reads what QToolTip then shows.
        const auto tooltip = [&] {
            QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), header->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(header, &event);
            return QToolTip::text();
        };
        QCOMPARE(tooltip(), QStringLiteral("2026年の日記：2日分、9文字"));

        // A save changes the figures; another year has its own.
        window.ShowDay(today);
        // The save adds today as a third day, while the characters stay at 9: what was typed is
        // not counted.
        QTest::keyClicks(window.focusWidget(), QStringLiteral("sun"));
        QTest::keyClick(&window, Qt::Key_F12);
        QCOMPARE(tooltip(), QStringLiteral("2026年の日記：3日分、9文字"));
        calendar->setCurrentPage(2025, 12);
        QCOMPARE(tooltip(), QStringLiteral("2025年の日記：1日分、4文字"));
        // Hidden, so the tooltip does not linger over later tests.
        QToolTip::hideText();
    }

    // The page arrows are drawn, pointing the way they turn, in the header's text colour and
    // paler where the calendar can turn no further.
    void monthArrowsAreDrawnOnes()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        DiaryCalendar* calendar = calendarOf(&window);
        // The header's text colour, which the arrows must take.
        const QColor text = calendar->palette().color(QPalette::Active, QPalette::HighlightedText);
        const auto picture = [&](const char16_t* name, QIcon::Mode mode) {
            auto* button = calendar->findChild<QToolButton*>(QString::fromUtf16(name));
            // A null image when Qt's button is not found, caught below.
            return button ? button->icon().pixmap(QSize(16, 16), mode).toImage() : QImage();
        };
        // Opaque pixels right of the middle less those left of it: a triangle is heavier on the
        // side of its base, away from its tip.
        const auto weightToTheRight = [](const QImage& image) {
            int weight = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) > 128)
                        weight += x < image.width() / 2 ? -1 : 1;
                }
            }
            return weight;
        };
        const QImage left = picture(u"qt_calendar_prevmonth", QIcon::Normal);
        const QImage right = picture(u"qt_calendar_nextmonth", QIcon::Normal);
        QVERIFY(!left.isNull() && !right.isNull());
        // The previous-month arrow points left, so its base, on the right, weighs more.
        QVERIFY(weightToTheRight(left) > 0);
        QVERIFY(weightToTheRight(right) < 0);
        // The middle of the 16 by 16 picture lies inside the triangle.
        const QColor centre = left.pixelColor(8, 8);
        QCOMPARE(centre.rgb(), text.rgb());
        const QImage disabled = picture(u"qt_calendar_prevmonth", QIcon::Disabled);
        // The disabled picture is paler in the same place.
        QVERIFY(disabled.pixelColor(8, 8).alpha() < centre.alpha());
        SaveScreenshotIfAsked(&window, QStringLiteral("calendar_month_arrows"));
    }

    void bodyCountFollowsTypingAndDays()
    {
        MainWindowFixture fixture(today);
        // Counted as 7: two lines of 3, the line break not counted, and 👍🏽 as one character
        // despite its skin-tone modifier.
        fixture.insert(QStringLiteral("2026/09/15"), QStringLiteral("昨日"),
                       QStringLiteral("一行目\r\n二行目👍🏽"));
        CVelquistDlg& window = fixture.open();
        // Today is empty at the start.
        QTRY_COMPARE(countShown(&window), QStringLiteral("文字数：0"));

        auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("ab"));
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClicks(body, QStringLiteral("c"));
        // "ab", a line break and "c" make 3: the line break is not counted.
        QTRY_COMPARE(countShown(&window), QStringLiteral("文字数：3"));

        // Saved before leaving the day.
        QTest::keyClick(&window, Qt::Key_F12);
        window.ShowDay(today.addDays(-1));
        QTRY_COMPARE(countShown(&window), QStringLiteral("文字数：7"));

        // Long bodies are counted with the separators of the thousands.
        window.ShowDay(today);
        body->setPlainText(QString(12345, QChar(u'あ')));
        // 12345 characters are shown as "12,345".
        QTRY_COMPARE(countShown(&window), QStringLiteral("文字数：12,345"));
    }
};

QTEST_MAIN(DiaryCalendarTest)
#include "tst_diary_calendar.moc"
