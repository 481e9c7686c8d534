/*
 * Tests the schedule notice dialog, CDlgShowSchedule, both on its own and as the main window shows
 * it at start-up. The dialog is built from ScheduleRow values handed over latest first, and it
 * lists them nearest first. The tests check its columns, heading, font and background, every way
 * of picking or dismissing, its size limits, and which settings make it open. Modal runs are
 * driven by callbacks registered with OnNextModalDialog before exec() or before the main window is
 * shown. closeIfOpen makes sure each dialog ends, so cleanup finds no modal widget left.
 */
#include "MainWindowFixture.h"
#include "common/AppFiles.h"
#include "common/Dates.h"
#include "res/Menu139.h"
#include "res/Template102.h"
#include "res/Template141.h"
#include "support/FontFamily.h"
#include "support/NextModalDialog.h"
#include "support/PostedWork.h"
#include "support/Screenshot.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/PopupMenu.h"
#include "ui/dialogs/CDlgShowSchedule.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Today is fixed so that the three rows below all lie after it.
const QDate today(2026, 12, 16); // a Wednesday

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// As the check hands them over: latest day first.
const QList<ScheduleRow> threeRows = {
    {s(u"5日後"), s(u"2026/12/21"), s(u"月"), s(u"忘年会")},
    {s(u"明後日"), s(u"2026/12/18"), s(u"金"), s(u"会議")},
    {s(u"明日"), s(u"2026/12/17"), s(u"木"), s(u"歯医者")},
};

QTreeWidget* listOf(const QWidget* dialog)
{
    return FindControl<QTreeWidget>(dialog, ScheduleNoticeId::List);
}

// Every cell of each row is joined, the zero-width first column included, which is why the
// expected strings start with '|'.
QStringList rowTexts(const QWidget* dialog)
{
    QStringList texts;
    const QTreeWidget* list = listOf(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells.append(list->topLevelItem(i)->text(column));
        texts.append(cells.join(u'|'));
    }
    return texts;
}

QPoint rowCentre(const QWidget* dialog, int row)
{
    const QTreeWidget* list = listOf(dialog);
    return list->visualItemRect(list->topLevelItem(row)).center();
}

void selectRow(QWidget* dialog, int row)
{
    QTest::mouseClick(listOf(dialog)->viewport(), Qt::LeftButton, {}, rowCentre(dialog, row));
}

// The menu request is sent by hand after the click, so it arrives at the same point and sees the
// row the click selected.
void rightClick(QWidget* dialog, QPoint at)
{
    QWidget* viewport = listOf(dialog)->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

QMenu* rowMenu(const QWidget* dialog)
{
    // The first QMenu child of the dialog is taken to be the row menu.
    return dialog->findChild<QMenu*>();
}

void closeIfOpen(QWidget* dialog)
{
    // Rejecting only a dialog that is still visible ends the modal loop when the action did not,
    // without closing the dialog twice.
    if (auto* open = qobject_cast<QDialog*>(dialog); open && open->isVisible())
        open->reject();
}

// Picks the second row in one of the ways the notice offers, or leaves without a pick.
void act(const QString& action, QWidget* shown)
{
    QTreeWidget* list = listOf(shown);
    list->setFocus();
    // Every action first selects row 1, so the picking actions have a row to pick; "ok", "esc" and
    // close then show that a selection alone is not a pick.
    selectRow(shown, 1);
    if (action == u"double click") {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(shown, 1));
    } else if (action == u"enter") {
        QTest::keyClick(list, Qt::Key_Return);
    } else if (action == u"menu") {
        rightClick(shown, rowCentre(shown, 1));
        QMenu* menu = rowMenu(shown);
        // The menu may show only once the event loop has run, hence the wait.
        QTRY_VERIFY(menu->isVisible());
        QAction* open = MenuCommand(menu, MenuId::OpenResult);
        QCOMPARE(open->text(), s(u"開く(&O)"));
        QVERIFY(open->isEnabled());
        open->trigger();
        // trigger() leaves the menu open, so it is closed here.
        menu->close();
    } else if (action == u"ok") {
        QTest::mouseClick(FindControl<QPushButton>(shown, ScheduleNoticeId::Ok), Qt::LeftButton);
    } else if (action == u"enter on ok") {
        FindControl<QPushButton>(shown, ScheduleNoticeId::Ok)->setFocus();
        QTest::keyClick(shown, Qt::Key_Return);
    } else if (action == u"esc") {
        QTest::keyClick(list, Qt::Key_Escape);
    } else {
        // Any other action, "close" in the data, closes the dialog as its close box would.
        shown->close();
    }
}

// Shows the main window as start-up does, without waiting for it to become active: the notice
// takes the activation when it opens.
CVelquistDlg& showMainWindow(MainWindowFixture& fixture)
{
    // fixture.window owns the window, so it lives until the fixture ends.
    fixture.window = std::make_unique<CVelquistDlg>(*fixture.diary, AppDataContext());
    fixture.window->show();
    return *fixture.window;
}

} // namespace

class ScheduleNoticeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // No modal dialog may be left after a test, so a dialog one test leaves open cannot take the
    // next test's input.
    void cleanup() { QTRY_VERIFY(!QApplication::activeModalWidget()); }

    void listsTheRowsNearestDayFirst()
    {
        TestHome home;
        home.install();
        // show() rather than exec() keeps the dialog open while the checks run.
        CDlgShowSchedule dialog(threeRows, AppDataContext());
        dialog.show();

        QCOMPARE(rowTexts(&dialog),
                 (QStringList{s(u"|明日|2026/12/17|木|歯医者"), s(u"|明後日|2026/12/18|金|会議"),
                              s(u"|5日後|2026/12/21|月|忘年会")}));
        // schedule_day is missing: the notice speaks of tomorrow.
        QCOMPARE(dialog.windowTitle(), s(u"予定告知\u3000明日の予定"));
        QCOMPARE(FindControl<QLabel>(&dialog, ScheduleNoticeId::Heading)->text(), s(u"明日の予定"));

        const QTreeWidget* list = listOf(&dialog);
        const QTreeWidgetItem* header = list->headerItem();
        // Each column's expected heading, smallest width and horizontal alignment, checked for the
        // header and for the first row alike.
        const struct
        {
            QString heading;
            int width;
            Qt::Alignment alignment;
        } columns[] = {{QString(), 0, Qt::AlignLeft},
                       {QString(), 52, Qt::AlignRight},
                       {s(u"日付"), 82, Qt::AlignHCenter},
                       {s(u"曜"), 26, Qt::AlignHCenter},
                       {s(u"タイトル"), 440, Qt::AlignLeft}};
        QCOMPARE(list->columnCount(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(header->text(i), columns[i].heading);
            // The widths given, or wider where the IPA font's digits need it.
            QVERIFY(list->columnWidth(i) >= columns[i].width);
            // For the relative-day, date and weekday columns, the width must also cover the widest
            // cell's size hint.
            if (i >= 1 && i <= 3)
                QVERIFY(list->columnWidth(i) >=
                        static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(i));
            // Masked to the horizontal bits because a text alignment may also carry vertical
            // flags.
            QCOMPARE(Qt::Alignment(header->textAlignment(i)) & Qt::AlignHorizontal_Mask,
                     columns[i].alignment);
            QCOMPARE(Qt::Alignment(list->topLevelItem(0)->textAlignment(i)) &
                         Qt::AlignHorizontal_Mask,
                     columns[i].alignment);
        }
        // Column 0 is exactly 0 wide and the title column exactly 440, whatever the font.
        QCOMPARE(list->columnWidth(0), 0);
        QCOMPARE(list->columnWidth(4), 440);
        QCOMPARE(list->visualItemRect(list->topLevelItem(0)).height(), 20);
        QCOMPARE(ResolvedFamily(list->font(), s(u"IPAPGothic")), s(u"IPAPGothic"));
        // This is 10 points in pixels at the list's logical DPI; at 96 DPI, 10 * 96 / 72 = 13.33,
        // which rounds to 13.
        QCOMPARE(list->font().pixelSize(), qRound(10 * list->logicalDpiY() / 72.0));

        const QImage shot = dialog.grab().toImage();
        // The pixel at (2, 2) lies on the dialog's own background, which must be this colour.
        QCOMPARE(shot.pixelColor(2, 2), QColor(150, 220, 220));
        SaveScreenshotIfAsked(&dialog, s(u"schedule_notice"));
    }

    void headingFollowsScheduleDay_data()
    {
        QTest::addColumn<QString>("scheduleDay");
        QTest::addColumn<QString>("heading");
        QTest::newRow("1") << s(u"1") << s(u"明日の予定");
        QTest::newRow("2") << s(u"2") << s(u"明後日までの予定");
        QTest::newRow("7") << s(u"7") << s(u"7日後までの予定");
    }
    void headingFollowsScheduleDay()
    {
        QFETCH(QString, scheduleDay);
        QFETCH(QString, heading);
        TestHome home;
        home.install();
        // Written after install() so that the dialog built next reads this schedule_day.
        QVERIFY(AppProfile().writeString(s(u"SETUP"), s(u"schedule_day"), scheduleDay));
        const CDlgShowSchedule dialog(threeRows, AppDataContext());
        // The title is a fixed prefix, an ideographic space and then the heading.
        QCOMPARE(dialog.windowTitle(), s(u"予定告知\u3000") + heading);
        QCOMPARE(FindControl<QLabel>(&dialog, ScheduleNoticeId::Heading)->text(), heading);
    }

    void choosing_data()
    {
        // Three actions pick row 1 and four leave without a pick; for those four, chosenDateId
        // stays empty even though row 1 was selected.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("double click") << s(u"double click") << s(u"2026/12/18");
        QTest::newRow("Enter on a selected row") << s(u"enter") << s(u"2026/12/18");
        QTest::newRow("開く(&O)") << s(u"menu") << s(u"2026/12/18");
        QTest::newRow("OK") << s(u"ok") << QString();
        QTest::newRow("Enter on OK") << s(u"enter on ok") << QString();
        QTest::newRow("Esc") << s(u"esc") << QString();
        QTest::newRow("close box") << s(u"close") << QString();
    }
    void choosing()
    {
        QFETCH(QString, action);
        QFETCH(QString, chosen);
        TestHome home;
        home.install();
        CDlgShowSchedule dialog(threeRows, AppDataContext());
        // The callback runs once exec() below has shown the dialog, and closeIfOpen ends exec()
        // whenever the action left the dialog open.
        OnNextModalDialog([action](QWidget* shown) {
            act(action, shown);
            closeIfOpen(shown);
        });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        // Row 1 is 2026/12/18, because the list is nearest first.
        QCOMPARE(dialog.chosenDateId(), chosen);
    }

    void emptyNoticeIgnoresClicksOnTheList()
    {
        TestHome home;
        home.install();
        // With no rows, a double click, a right click and Enter on the list must neither open the
        // menu nor choose anything.
        CDlgShowSchedule dialog({}, AppDataContext());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* viewport = listOf(&dialog)->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, 10));
        rightClick(&dialog, QPoint(20, 10));
        QTest::keyClick(listOf(&dialog), Qt::Key_Return, {}, 0);
        QVERIFY(!rowMenu(&dialog)->isVisible());
        QCOMPARE(dialog.chosenDateId(), QString());
    }

    void resizingKeepsTheMarginsWithinTheLimits_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("given");
        // A size that is too small is raised to 600x160, a width over 670 is cut to 670 while a
        // height of 900 is kept, and a size within both limits is given as asked.
        QTest::newRow("too small") << QSize(500, 100) << QSize(600, 160);
        QTest::newRow("too wide, tall") << QSize(800, 900) << QSize(670, 900);
        QTest::newRow("within") << QSize(640, 300) << QSize(640, 300);
    }
    void resizingKeepsTheMarginsWithinTheLimits()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, given);
        TestHome home;
        home.install();
        CDlgShowSchedule dialog(threeRows, AppDataContext());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The list's left and top offsets stay fixed. The OK button and the heading are measured
        // from the right and bottom edges, together with their sizes, so they must move with a
        // resize but not change size.
        const auto margins = [&dialog] {
            const QRect list = listOf(&dialog)->geometry();
            const QRect ok = FindControl<QWidget>(&dialog, ScheduleNoticeId::Ok)->geometry();
            const QRect heading =
                FindControl<QWidget>(&dialog, ScheduleNoticeId::Heading)->geometry();
            const QSize client = dialog.size();
            return QList<int>{list.left(),
                              list.top(),
                              client.width() - list.right(),
                              client.height() - list.bottom(),
                              client.width() - ok.left(),
                              client.height() - ok.top(),
                              ok.width(),
                              ok.height(),
                              client.width() - heading.left(),
                              client.height() - heading.top(),
                              heading.width()};
        };
        const QList<int> before = margins();

        // The outer size minus the client size; subtracting it turns the outer size asked for into
        // the client size that resize() takes.
        const QSize frame = dialog.frameGeometry().size() - dialog.size();
        dialog.resize(asked - frame); // the limits are on the outer size
        QCOMPARE(dialog.frameGeometry().size(), given);
        QCOMPARE(margins(), before);
    }

    // The check runs after the window is up; a day picked in the notice opens in the day view.
    void startupNoticeOpensThePickedDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("tomorrow");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("header");
        QTest::newRow("tomorrow") << QDateTime(today, QTime(12, 0)) << s(u"2026/12/17") << s(u"木")
                                  << s(u"未来 2026(令和8年) 12月17日(木)");
        // Spring forward: tomorrow is 23 hours away and still "明日".
        QTest::newRow("the night the clocks change")
            << QDateTime(QDate(2026, 3, 28), QTime(23, 30), QTimeZone("Europe/Berlin"))
            << s(u"2026/03/29") << s(u"日") << s(u"未来 2026(令和8年) 3月29日(日)");
    }
    void startupNoticeOpensThePickedDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, tomorrow);
        QFETCH(QString, weekday);
        QFETCH(QString, header);
        // The fixture's today and clock follow the data row, so tomorrow is counted from the given
        // moment and time zone.
        MainWindowFixture fixture(now.date());
        fixture.clock.set(now);
        fixture.writeSetting(s(u"SETUP"), s(u"schedule_on"), s(u"1-0"));
        // A schedule_day of 1 makes the heading speak of tomorrow, as headingFollowsScheduleDay
        // shows.
        fixture.writeSetting(s(u"SETUP"), s(u"schedule_day"), s(u"1"));
        fixture.insert(tomorrow, s(u"歯医者"));

        bool windowWasUp = false;
        QString title;
        QStringList listed;
        // The callback records what the notice showed and then double-clicks row 0 to pick it; the
        // main window must then open that day.
        OnNextModalDialog([&](QWidget* shown) {
            title = shown->windowTitle();
            // The notice's parent, the main window, must already be visible when the notice opens.
            windowWasUp = shown->parentWidget() && shown->parentWidget()->isVisible();
            listed = rowTexts(shown);
            SaveScreenshotIfAsked(shown, s(u"schedule_notice_at_start"));
            selectRow(shown, 0);
            QTest::mouseDClick(listOf(shown)->viewport(), Qt::LeftButton, {}, rowCentre(shown, 0));
            closeIfOpen(shown);
        });
        CVelquistDlg& window = showMainWindow(fixture);
        // QTRY_ is needed because the check runs from posted work after the window is shown.
        QTRY_VERIFY(windowWasUp);
        QTRY_COMPARE(window.day().dateId(), tomorrow);
        QCOMPARE(title, s(u"予定告知\u3000明日の予定"));
        QCOMPARE(listed, QStringList{s(u"|明日|%1|%2|歯医者").arg(tomorrow, weekday)});
        QCOMPARE(window.dayHeader(), header);
        QCOMPARE(FindControl<QLineEdit>(&window, MainId::Title)->text(), s(u"歯医者"));
    }

    void startupNoticeFollowsTheSettings_data()
    {
        QTest::addColumn<QString>("scheduleOn");
        QTest::addColumn<bool>("entryAhead");
        QTest::addColumn<bool>("opens");
        // Only 1-1 opens the notice when nothing lies ahead; a missing value, 0-1, and 1-0 with
        // nothing ahead all keep it closed.
        QTest::newRow("schedule_on missing") << QString() << true << false;
        QTest::newRow("0-1") << s(u"0-1") << true << false;
        QTest::newRow("1-0 with nothing ahead") << s(u"1-0") << false << false;
        QTest::newRow("1-1 with nothing ahead") << s(u"1-1") << false << true;
    }
    void startupNoticeFollowsTheSettings()
    {
        QFETCH(QString, scheduleOn);
        QFETCH(bool, entryAhead);
        QFETCH(bool, opens);
        MainWindowFixture fixture(today);
        if (!scheduleOn.isNull())
            fixture.writeSetting(s(u"SETUP"), s(u"schedule_on"), scheduleOn);
        // An entry for today is never listed as ahead, so without the entry ahead a notice that
        // opens has no rows.
        fixture.insert(MakeDateId(today), s(u"今日の予定")); // never a schedule entry
        if (entryAhead)
            fixture.insert(s(u"2026/12/17"), s(u"歯医者"));

        // Whatever opens is looked at and closed, so that a notice shown by mistake fails the
        // test instead of waiting for a person.
        QStringList noticed;
        QTimer watch;
        // Every 10 ms the timer looks for a modal window, records its title and rows, clicks OK,
        // and closes the window if it is still open.
        connect(&watch, &QTimer::timeout, [&noticed] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                noticed.append(shown->windowTitle() + u':' + rowTexts(shown).join(u','));
                QTest::mouseClick(FindControl<QPushButton>(shown, ScheduleNoticeId::Ok),
                                  Qt::LeftButton);
                closeIfOpen(shown);
            }
        });
        watch.start(10);
        CVelquistDlg& window = showMainWindow(fixture);
        QVERIFY(WaitForPostedWork(&window)); // the check posted at the first showing has run
        // A notice opened with no entries still shows the tomorrow heading, with nothing after the
        // colon.
        QCOMPARE(noticed, opens ? QStringList{s(u"予定告知\u3000明日の予定:")} : QStringList());
        // Leaving with OK picks nothing, so the window stays on today.
        QCOMPARE(window.day().dateId(), MakeDateId(today));
    }
};

QTEST_MAIN(ScheduleNoticeTest)
#include "tst_schedule_notice.moc"
