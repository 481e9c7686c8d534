/*
 * Drives the main window's result list through Qt Test. Each slot builds a MainWindowFixture with
 * a fixed today, inserts diary entries, opens the window and uses the helpers below to click,
 * double click, right click or press keys on the list's viewport. Rows are located by the visual
 * rectangle of their date cell, so every gesture lands on a row the view has already laid out. The
 * tests cover the list's columns and widths, that it never scrolls sideways, how the toggle button
 * grows and shrinks the window, how opening a row deals with unsaved changes, which days a
 * years-past search lists, and how a missing database is reported.
 */
#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "res/Menu139.h"
#include "support/ContextMenu.h"
#include "support/Screenshot.h"
#include "ui/JapaneseFonts.h"
#include "ui/PopupMenu.h"
#include "ui/main/ResultListModel.h"
#include "ui/main/ResultListView.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Every fixture in this file starts from this day, so the day shown before any row is opened is
// 2026/12/16 and the 3- and 5-year searches count back from it.
const QDate today(2026, 12, 16);

// Builds a QString from a null-terminated UTF-16 literal so that Japanese text can be written
// directly as u"...".
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Sets the calendar's day without a click; a years-past search starts from the day selected here.
void pick(QWidget* window, QDate date)
{
    FindControl<QCalendarWidget>(window, MainId::Calendar)->setSelectedDate(date);
}

// Years past for `count` ("3" ... "全") on the day selected on the calendar.
void yearsPast(QWidget* window, const QString& count)
{
    // Only the box's text is set here; the search runs on the button click that follows.
    FindControl<QComboBox>(window, MainId::YearsPastBox)->setCurrentText(count);
    QTest::mouseClick(FindControl<QPushButton>(window, MainId::YearsPastButton), Qt::LeftButton);
}

// Each click flips the result area between shown and hidden, which toggleGrowsAndShrinksTheWindow
// relies on.
void toggle(QWidget* window)
{
    QTest::mouseClick(FindControl<QPushButton>(window, MainId::ToggleResults), Qt::LeftButton);
}

// Returns the rectangle of the row's date cell (column 1) in viewport coordinates; the mouse
// helpers click at its centre, and an invalid row gives an empty rectangle.
QRect rowRect(const QWidget* window, int row)
{
    QTreeView* view = ResultView(window);
    return view->visualRect(view->model()->index(row, 1));
}

void selectRow(const QWidget* window, int row)
{
    QTest::mouseClick(ResultView(window)->viewport(), Qt::LeftButton, {},
                      rowRect(window, row).center());
}

// A press and release, then the double click as the platform reports the second press.
void doubleClickRow(const QWidget* window, int row)
{
    QWidget* viewport = ResultView(window)->viewport();
    const QPoint at = rowRect(window, row).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    // The double-click event is sent directly so that it arrives where the platform would put it:
    // after the first click's release and before the final release.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Asks for the list's context menu at `at` in its viewport and tells what came up: nullopt
// when no menu did, else whether "開く(&O)" was enabled. Chooses it when `choose` and enabled.
std::optional<bool> contextMenuAt(const QWidget* window, QPoint at, bool choose)
{
    // This stays nullopt unless the callback sees a menu whose open command has the expected
    // label, so a menu without that command reads the same as no menu.
    std::optional<bool> offered;
    DriveContextMenu(ResultView(window)->viewport(), at, [&offered, choose](QMenu* menu) {
        QAction* open = MenuCommand(menu, MenuId::OpenResult);
        if (open && open->text() == s(u"開く(&O)"))
            offered = open->isEnabled();
        // Choosing only an enabled command lets a test ask for a choice and still see from the
        // result that none was made.
        if (choose && open && open->isEnabled())
            open->trigger();
    });
    return offered;
}

// A right click on a row: it selects the row, then asks for the menu.
std::optional<bool> rightClickRow(const QWidget* window, int row, bool choose)
{
    const QPoint at = rowRect(window, row).center();
    // The right button click selects the row; the menu request that follows at the same point then
    // sees the new selection.
    QTest::mouseClick(ResultView(window)->viewport(), Qt::RightButton, {}, at);
    return contextMenuAt(window, at, choose);
}

// Sums every column's width, the last one included, so the total can be compared with the
// viewport's width.
int columnsWidth(const QTreeView* view)
{
    int total = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        total += view->columnWidth(column);
    return total;
}

// The columns, the last included, add up to the view's inside width (the scroll bars follow
// the columns once the view has laid itself out).
void expectColumnsFit(const QTreeView* view)
{
    // QTRY_ waits for the layout to settle after a resize or an insert; only then is the exact
    // width compared.
    QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(columnsWidth(view), view->viewport()->width());
}

// The room a cell adds around its text is the style's focus frame margin plus one pixel on each
// side; with a margin of 2 this is 2 * (2 + 1) = 6 pixels.
int cellTextMargins(const QTreeView* view)
{
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

} // namespace

class ResultListTest : public QObject
{
    Q_OBJECT
private slots:
    // Done once, before any slot runs, because the width checks below measure Japanese text in the
    // view's font.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void listLooksLikeAReportView()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2025/12/16"), s(u"一年前"));
        CVelquistDlg& window = fixture.open();
        QTreeView* view = ResultView(&window);
        // The result area starts hidden until a search or the toggle shows it.
        QVERIFY(view->isHidden());
        QCOMPARE(view->model()->columnCount(), 7);
        const QStringList headings = {QString(), s(u"日付"), s(u"曜"),      s(u"天候"),
                                      s(u"枠1"), s(u"枠2"),  s(u"タイトル")};
        // These are the fixed widths of columns 0 to 5. Column 6 takes the remaining room (see
        // expectColumnsFit), and column 1 is checked separately because it may grow with the font.
        const int widths[] = {38, 82, 28, 50, 60, 60};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(view->model()->headerData(i, Qt::Horizontal).toString(), headings[i]);
            if (i < 6 && i != 1)
                QCOMPARE(view->columnWidth(i), widths[i]);
        }
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        // Tested with & because the default alignment may also carry vertical flags.
        QVERIFY(view->header()->defaultAlignment() & Qt::AlignLeft);

        // The one entry lies a year back, so a 3-year search finds exactly one row and shows the
        // list.
        yearsPast(&window, s(u"3"));
        QVERIFY(view->isVisible());
        QCOMPARE(ResultRowCount(&window), 1);
        // Once shown, the date column is 82 pixels unless the font needs more for a whole date;
        // the heading row is as high as its texts.
        const int textMargin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        QVERIFY(view->columnWidth(1) >= 82);
        QVERIFY(view->columnWidth(1) >=
                view->fontMetrics().horizontalAdvance(s(u"2025/12/16")) + 2 * textMargin);
        QVERIFY(view->header()->height() >= view->fontMetrics().height());
        QVERIFY(rowRect(&window, 0).height() >= 20);
        // A selected row stays marked while the focus is elsewhere.
        selectRow(&window, 0);
        FindControl<QWidget>(&window, MainId::Title)->setFocus();
        // Comparing the inactive colour with the active one shows the highlight does not fade when
        // focus moves to the title field.
        QCOMPARE(view->palette().color(QPalette::Inactive, QPalette::Highlight),
                 view->palette().color(QPalette::Active, QPalette::Highlight));
        SaveScreenshotIfAsked(&window, QStringLiteral("main_result_area"));
    }

    // No sideways scrolling at the opening width nor at any other the window is given; a
    // right click never scrolls sideways, even where a widened column lets the list scroll.
    void columnsFitTheViewAndStay()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2025/12/16"), s(u"一年前"));
        CVelquistDlg& window = fixture.open();
        yearsPast(&window, s(u"3"));
        QTreeView* view = ResultView(&window);
        QVERIFY(view->isVisible());
        // The fit is checked at the opening size, after growing to 1300 and after shrinking to
        // 900, so the title column must both take room and give it back.
        expectColumnsFit(view);
        window.resize(1300, window.height());
        expectColumnsFit(view);
        window.resize(900, window.height());
        expectColumnsFit(view);

        view->header()->resizeSection(2, view->columnWidth(2) + 150); // the user widens 曜
        // After a column is widened the columns overrun the viewport, so a horizontal range
        // appears, but the view must still sit at 0.
        QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        // Column 6's cell now runs past the right edge. Clicking 10 pixels inside that edge lands
        // on the partly hidden title cell, which is where a click could scroll a cell into view.
        const QRect title = view->visualRect(view->model()->index(0, 6));
        QVERIFY(title.right() > view->viewport()->width());
        const QPoint onTitle(view->viewport()->width() - 10, title.center().y());
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, onTitle);
        // The open command comes up enabled because this row is not the day shown.
        QCOMPARE(contextMenuAt(&window, onTitle, false), std::optional<bool>(true));
        // A click brings its cell into view once the time for a double click is over; only
        // waiting that long shows it did not.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        // columnAt(5) names the column under x = 5; a result of 0 means the number column still
        // starts at the left edge.
        QCOMPARE(view->columnAt(5), 0); // the number column still shows
    }

    // Four-digit numbers are shown whole, the title giving way; a shorter listing gives the
    // room back.
    void numberColumnFitsTheLargestNumber()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2025/12/16"), s(u"一年前"));
        CVelquistDlg& window = fixture.open();
        yearsPast(&window, s(u"3"));
        auto* view = static_cast<ResultListView*>(ResultView(&window));
        const int narrow = view->columnWidth(0);
        // This is the number column's width for short numbers, the same 38 that
        // listLooksLikeAReportView expects.
        QCOMPARE(narrow, 38);

        // Each row is inserted on top, so the top row ends up numbered 1200 and the column must
        // hold four digits; that many rows also bring a vertical scroll bar, which narrows the
        // viewport the columns must fit.
        for (int n = 1; n <= 1200; ++n)
            view->rows().insertRowAtTop(
                {QString::number(n), s(u"2025/12/16"), s(u"火"), {}, {}, {}, s(u"一年前")});
        QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("1200"));
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        QVERIFY(view->columnWidth(0) >=
                view->fontMetrics().horizontalAdvance(QStringLiteral("1200")) +
                    cellTextMargins(view));
        expectColumnsFit(view);

        // Running the search again rebuilds the list with its single row, and column 0 must shrink
        // back to 38.
        yearsPast(&window, s(u"3"));
        QCOMPARE(ResultRowCount(&window), 1);
        QCOMPARE(view->columnWidth(0), narrow);
        expectColumnsFit(view);
    }

    void toggleGrowsAndShrinksTheWindow()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        const QRect work = window.screen()->availableGeometry();
        // The window's height with the area hidden; each shown height adds the area's height to
        // it.
        const int collapsed = window.collapsedHeight();
        const int left = window.frameGeometry().left();
        const int width = window.frameGeometry().width();
        // When shown, the top sits a quarter of the free height below the work area's top, never
        // above it; for example, with a work height of 1000, a collapsed height of 400 and an area
        // of 206, top = work.top() + (1000 - 400 - 206) / 4 = work.top() + 98.
        const auto expectShown = [&](int area) {
            QVERIFY(window.resultAreaShown());
            QVERIFY(ResultView(&window)->isVisible());
            const QRect frame = window.frameGeometry();
            QCOMPARE(frame.height(), collapsed + area);
            QCOMPARE(frame.top(), work.top() + std::max(0, (work.height() - collapsed - area) / 4));
            QCOMPARE(frame.left(), left);
            QCOMPARE(frame.width(), width);
        };
        // When hidden, the height is never below the window's minimum height, and the top is a
        // quarter of the space left by the collapsed height.
        const auto expectHidden = [&] {
            QVERIFY(!window.resultAreaShown());
            QVERIFY(ResultView(&window)->isHidden());
            const QRect frame = window.frameGeometry();
            QCOMPARE(frame.height(), std::max(collapsed, window.minimumHeight()));
            QCOMPARE(frame.top(), work.top() + (work.height() - collapsed) / 4);
            QCOMPARE(frame.width(), width);
        };

        yearsPast(&window, s(u"3")); // shows the area even though nothing was found
        // 206 is the area's height when the user has given it none.
        expectShown(206);
        QVERIFY(FindControl<QPushButton>(&window, MainId::ToggleResults)->isEnabled());
        toggle(&window);
        expectHidden();
        QVERIFY(FindControl<QPushButton>(&window, MainId::ToggleResults)->isEnabled());
        toggle(&window);
        expectShown(206);

        // A height the user gave the area comes back; one under 80 pixels does not.
        window.resize(window.width(),
                      collapsed + 300 - (window.frameGeometry().height() - window.height()));
        toggle(&window);
        expectHidden();
        toggle(&window);
        expectShown(300);
        // A 50-pixel area is under the 80-pixel limit, so the next show falls back to 206.
        window.resize(window.width(),
                      collapsed + 50 - (window.frameGeometry().height() - window.height()));
        toggle(&window);
        toggle(&window);
        expectShown(206);

        // One that would take the window past the bottom of the work area grows it only as far as
        // the work area reaches.
        window.resize(window.width(),
                      work.height() + 100 - (window.frameGeometry().height() - window.height()));
        toggle(&window);
        toggle(&window);
        QVERIFY(window.resultAreaShown());
        QCOMPARE(window.frameGeometry().top(), work.top());
        QCOMPARE(window.frameGeometry().bottom(), work.bottom());
    }

    void doubleClickAsksAboutUnsavedChanges()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2025/12/16"), s(u"一年前"));
        CVelquistDlg& window = fixture.open();
        yearsPast(&window, s(u"3"));
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);
        // Typing in the title leaves the shown day with a change, so opening another day must ask
        // first.
        QTest::keyClicks(title, s(u"draft"));

        // With the next question answered Cancel, the day shown and the typed text must stay as
        // they are.
        fixture.messages.answerNext(MessageAnswer::Cancel);
        doubleClickRow(&window, 0);
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().buttons, MessageButtons::YesNoCancel);
        QCOMPARE(window.day().dateId(), s(u"2026/12/16"));
        QCOMPARE(title->text(), s(u"draft"));
        QVERIFY(window.HasUnsavedChanges());

        // With Yes, the draft is stored under today's id before the window moves to the listed
        // day; the last check reads it back.
        fixture.messages.answerNext(MessageAnswer::Yes);
        doubleClickRow(&window, 0);
        QCOMPARE(window.day().dateId(), s(u"2025/12/16"));
        QCOMPARE(FindControl<QCalendarWidget>(&window, MainId::Calendar)->selectedDate(),
                 QDate(2025, 12, 16));
        QCOMPARE(title->text(), s(u"一年前"));
        QCOMPARE(MainWindowFixture::stored(s(u"2026/12/16")).title, s(u"draft"));
    }

    void contextMenuAndEnterOpenTheFirstSelectedRow()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2023/12/16"), s(u"三年前"));
        fixture.insert(s(u"2025/12/16"), s(u"一年前"));
        CVelquistDlg& window = fixture.open();
        yearsPast(&window, s(u"5"));
        // Newest first: a 5-year search from 2026/12/16 lists 2025 above 2023.
        QCOMPARE(ResultColumn(&window, 1), (QStringList{s(u"2025/12/16"), s(u"2023/12/16")}));

        // Nothing selected: no menu, and Enter opens nothing.
        ResultView(&window)->clearSelection();
        // A point 30 pixels below the last row hits no row.
        const QPoint below = rowRect(&window, 1).bottomLeft() + QPoint(5, 30);
        // With nothing selected, no menu comes up, so nothing is chosen even though choose is
        // true.
        QCOMPARE(contextMenuAt(&window, below, true), std::nullopt);
        ResultView(&window)->setFocus();
        QTest::keyClick(ResultView(&window), Qt::Key_Return);
        QCOMPARE(window.day().dateId(), s(u"2026/12/16"));

        QCOMPARE(rightClickRow(&window, 1, true), std::optional<bool>(true));
        QCOMPARE(window.day().dateId(), s(u"2023/12/16"));
        // On the row of the day shown the command is greyed; a double click still goes there.
        QCOMPARE(rightClickRow(&window, 1, false), std::optional<bool>(false));
        doubleClickRow(&window, 1);
        QCOMPARE(window.day().dateId(), s(u"2023/12/16"));

        // With two rows selected the upper one opens, whichever was clicked.
        selectRow(&window, 1);
        QTest::mouseClick(ResultView(&window)->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowRect(&window, 0).center());
        // The Ctrl+click adds row 0 to row 1's selection. Enter then opens the row nearer the top,
        // not the one clicked last.
        QCOMPARE(ResultView(&window)->selectionModel()->selectedRows().size(), 2);
        ResultView(&window)->setFocus();
        QTest::keyClick(ResultView(&window), Qt::Key_Return);
        QCOMPARE(window.day().dateId(), s(u"2025/12/16"));
        // No question is asked because nothing was typed into the days opened.
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void yearsPastListsTheSameDayOfEarlierYears_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("listed"); // top row first
        // From a leap day, 10 years back lists only earlier 02/29 entries: the picked day itself
        // is left out, 2012 lies beyond ten years, and 2021/02/28 does not stand in for the
        // missing 29th.
        QTest::newRow("leap day, 10 years")
            << QDate(2024, 2, 29) << s(u"10") << QStringList{s(u"2020/02/29"), s(u"2016/02/29")};
        // 全 reaches every earlier year, back to 1999, but skips the picked day and the 2026 entry
        // that comes after it.
        QTest::newRow("全 in 2025")
            << QDate(2025, 3, 1) << s(u"全")
            << QStringList{s(u"2024/03/01"), s(u"2020/03/01"), s(u"2016/03/01"), s(u"1999/03/01")};
        QTest::newRow("3 years") << QDate(2025, 3, 1) << s(u"3") << QStringList{s(u"2024/03/01")};
    }
    void yearsPastListsTheSameDayOfEarlierYears()
    {
        QFETCH(QDate, day);
        QFETCH(QString, count);
        QFETCH(QStringList, listed);
        MainWindowFixture fixture(today);
        // One set of entries serves every data row; dates after the picked days and near-miss days
        // such as 02/28 prove those are left out.
        for (const char16_t* dateId : {u"1999/03/01", u"2012/02/29", u"2016/02/29", u"2016/03/01",
                                       u"2020/02/29", u"2020/03/01", u"2021/02/28", u"2024/02/29",
                                       u"2024/03/01", u"2025/03/01", u"2026/03/01", u"2026/02/28"})
            fixture.insert(QString::fromUtf16(dateId), s(u"題"));
        CVelquistDlg& window = fixture.open();
        pick(&window, day);
        yearsPast(&window, count);
        QCOMPARE(ResultColumn(&window, 1), listed);
        QStringList numbers;
        // Numbers count down from the row count at the top, so a two-row list reads 2 and then 1.
        for (qsizetype n = listed.size(); n >= 1; --n)
            numbers.append(QString::number(n));
        QCOMPARE(ResultColumn(&window, 0), numbers);
        QVERIFY(window.resultAreaShown());
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void yearsPastChoiceSurvivesARestart()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        yearsPast(&window, s(u"30"));
        // Running the search writes the choice to the profile under BODY/year_count.
        QCOMPARE(AppProfile().getString(s(u"BODY"), s(u"year_count")), s(u"30"));
        window.close();
        // Resetting the window destroys it, so open() builds a new one that must read the setting
        // back.
        fixture.window.reset();
        CVelquistDlg& again = fixture.open();
        QCOMPARE(FindControl<QComboBox>(&again, MainId::YearsPastBox)->currentText(), s(u"30"));
    }

    void yearsPastWithoutADatabaseIsTold()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // Removing the database file after the window has opened makes the search fail; the later
        // check shows the search does not create the file again.
        QVERIFY(QFile::remove(MainWindowFixture::databasePath()));
        yearsPast(&window, s(u"3"));
        // A failed search lists nothing and leaves the area hidden, and exactly one message
        // reports the error number and its reason.
        QCOMPARE(ResultRowCount(&window), 0);
        QVERIFY(!window.resultAreaShown());
        QVERIFY(!QFile::exists(MainWindowFixture::databasePath()));
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().text,
                 s(u"年過去の日記を読み込めませんでした。\nエラー番号： 14\n"
                   u"日記のデータベースがありません"));
    }
};

QTEST_MAIN(ResultListTest)
#include "tst_result_list.moc"
