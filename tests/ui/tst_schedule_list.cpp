/*
 * Checks the schedule list button on the main window. Pressing it fills the shared result list
 * with every future entry that has a non-blank title, nearest first and numbered down from the
 * count, and shows the result area. listed() reads columns 0, 1, 2 and 6 through ResultColumn and
 * joins them per row, so one string compares a whole row. The tests cover a fresh rebuild on a
 * second press, an empty result, and a view whose model has the wrong number of columns.
 */
#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "common/Dates.h"
#include "res/Template102.h"
#include "support/Screenshot.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"

#include <QPushButton>
#include <QStandardItemModel>

namespace {

const QDate today(2026, 12, 16); // a Wednesday

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Number, day, weekday and title of each row, top row first.
QStringList listed(const QWidget* window)
{
    const QStringList numbers = ResultColumn(window, 0);
    const QStringList days = ResultColumn(window, 1);
    const QStringList weekdays = ResultColumn(window, 2);
    const QStringList titles = ResultColumn(window, 6);
    QStringList rows;
    // The four columns come from the same model and so have the same length; the cells are joined
    // with '|' to match the expected strings.
    for (int row = 0; row < numbers.size(); ++row)
        rows.append(QStringList{numbers[row], days[row], weekdays[row], titles[row]}.join(u'|'));
    return rows;
}

void pressScheduleList(QWidget* window)
{
    QTest::mouseClick(FindControl<QPushButton>(window, MainId::ScheduleList), Qt::LeftButton);
}

} // namespace

class ScheduleListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void listsEveryTitledFutureEntryNearestOnTop()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2026/12/15"), s(u"昨日"));
        fixture.insert(s(u"2026/12/16"), s(u"今日"));
        fixture.insert(s(u"2026/12/17"), s(u"歯医者"));
        // A title made of an ideographic space and a space counts as blank, so this entry is left
        // out just like the untitled one below, even though both have body text.
        fixture.insert(s(u"2026/12/18"), s(u"\u3000 "), s(u"本文だけ"));
        fixture.insert(s(u"2026/12/19"), QString(), s(u"本文だけ"));
        fixture.insert(s(u"2027/12/16"), s(u"一年後"));
        CVelquistDlg& window = fixture.open();
        // The frame height before the list is shown; once shown, the window must be exactly 206
        // pixels taller.
        const int collapsed = window.frameGeometry().height();
        QVERIFY(!ResultView(&window)->isVisible());

        pressScheduleList(&window);
        // Yesterday and today are left out, and the numbering counts down with the nearest day on
        // top.
        QCOMPARE(listed(&window),
                 (QStringList{s(u"2|2026/12/17|木|歯医者"), s(u"1|2027/12/16|木|一年後")}));
        QVERIFY(window.resultAreaShown());
        QVERIFY(ResultView(&window)->isVisible());
        QCOMPARE(window.frameGeometry().height(), collapsed + 206);
        QVERIFY(fixture.messages.shown().isEmpty());
        SaveScreenshotIfAsked(&window, s(u"main_schedule_list"));

        // Pressed again, the list is made afresh and the window stays as it is.
        fixture.insert(s(u"2026/12/20"), s(u"忘年会"));
        pressScheduleList(&window);
        QCOMPARE(listed(&window),
                 (QStringList{s(u"3|2026/12/17|木|歯医者"), s(u"2|2026/12/20|日|忘年会"),
                              s(u"1|2027/12/16|木|一年後")}));
        QCOMPARE(window.frameGeometry().height(), collapsed + 206);
    }

    void nothingAheadShowsTheEmptyList()
    {
        MainWindowFixture fixture(today);
        // The only entry is for today, which does not count as ahead.
        fixture.insert(MakeDateId(today), s(u"今日"));
        CVelquistDlg& window = fixture.open();

        pressScheduleList(&window);
        QCOMPARE(listed(&window), QStringList());
        QVERIFY(window.resultAreaShown());
        QVERIFY(ResultView(&window)->isVisible());
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void listWithoutItsSevenColumnsIsLeftAlone()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2026/12/17"), s(u"歯医者"));
        CVelquistDlg& window = fixture.open();
        pressScheduleList(&window);
        QTreeView* view = ResultView(&window);
        QAbstractItemModel* rows = view->model();
        // With a six-column model in the view, the press must report the column error and leave
        // that model's one row untouched.
        QStandardItemModel sixColumns(1, 6);
        view->setModel(&sixColumns);
        fixture.insert(s(u"2026/12/18"), s(u"会議"));

        pressScheduleList(&window);
        QCOMPARE(fixture.messages.shown().size(), 1);
        const MessageRequest shown = fixture.messages.shown().first();
        QCOMPARE(shown.text, s(u"エラー、カラム指定が違います。"));
        QCOMPARE(shown.title, s(u"Velquist"));
        QCOMPARE(shown.icon, MessageIcon::Exclamation);
        QCOMPARE(shown.buttons, MessageButtons::Ok);
        QCOMPARE(sixColumns.rowCount(), 1);
        // Putting the original model back shows it still holds only the first press's row, so the
        // failed press changed nothing.
        view->setModel(rows);
        QCOMPARE(listed(&window), QStringList{s(u"1|2026/12/17|木|歯医者")});
    }
};

QTEST_MAIN(ScheduleListTest)
#include "tst_schedule_list.moc"
