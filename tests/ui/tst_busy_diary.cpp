// Another program holds the diary (an EXCLUSIVE transaction, as a sqlite3 shell or a sync client
// may): every action of the window that reads it says so at once, with the reason, instead of
// freezing or showing an empty list or "nothing found"; once the other program lets go, the same
// action gives the right rows.
#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "res/Template130.h"
#include "support/HeldDatabaseLock.h"
#include "support/NextModalDialog.h"
#include "ui/JapaneseFonts.h"
#include "ui/main/DiaryCalendar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {

const QDate today(2026, 12, 16);

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Presses "検索" and lets `act` work the search dialog.
void searchWith(CVelquistDlg& window, std::function<void(QWidget*)> act)
{
    OnNextModalDialog([act = std::move(act)](QWidget* dialog) {
        act(dialog);
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->reject(); // a failing test still ends
    });
    QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Search), Qt::LeftButton);
}

void searchWords(CVelquistDlg& window, const QString& phrase)
{
    searchWith(window, [phrase](QWidget* dialog) {
        FindControl<QRadioButton>(dialog, SearchId::AllWords)->click();
        FindControl<QComboBox>(dialog, SearchId::Phrase)->setEditText(phrase);
        FindControl<QLineEdit>(dialog, SearchId::HitLimit)->setText(s(u"100"));
        QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::WordSearch), Qt::LeftButton);
    });
}

void searchYear(CVelquistDlg& window, const QString& year)
{
    searchWith(window, [year](QWidget* dialog) {
        FindControl<QRadioButton>(dialog, SearchId::ByDate)->click();
        FindControl<QComboBox>(dialog, SearchId::DateYear)->setCurrentText(year);
        FindControl<QLineEdit>(dialog, SearchId::HitLimit)->setText(s(u"100"));
        QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::DateSearch), Qt::LeftButton);
    });
}

DiaryCalendar* calendarOf(QWidget* window)
{
    return FindControl<DiaryCalendar>(window, MainId::Calendar);
}

// A click of the calendar's arrow to the month before or after, as a person turns the page.
void turnMonth(QWidget* window, bool forward)
{
    auto* arrow = calendarOf(window)->findChild<QToolButton*>(
        forward ? QStringLiteral("qt_calendar_nextmonth")
                : QStringLiteral("qt_calendar_prevmonth"));
    QVERIFY(arrow);
    QTest::mouseClick(arrow, Qt::LeftButton);
}

// A click on the day's cell of the shown month.
void clickDay(QWidget* window, QDate day)
{
    DiaryCalendar* calendar = calendarOf(window);
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            if (calendar->dayOfCell(row, column) != day)
                continue;
            const QRect cell = view->visualRect(view->model()->index(row, column));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
    }
    QFAIL("the day is not on the shown page");
}

} // namespace

class BusyDiaryTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::optional<HeldDatabaseLock> m_otherProgram;
    QElapsedTimer m_action;
    qint64 m_toldAfterMs = -1;

    CVelquistDlg& open()
    {
        m_fixture = std::make_unique<MainWindowFixture>(today);
        m_fixture->writeSetting(s(u"SETUP"), s(u"year"), s(u"2020"));
        m_fixture->insert(s(u"2025/05/01"), s(u"旅行"));
        m_fixture->insert(s(u"2025/12/16"), s(u"去年の今日"));
        m_fixture->insert(s(u"2026/11/10"), s(u"先月の日"));
        m_fixture->insert(s(u"2026/12/20"), s(u"歯医者"), s(u"十時から"));
        CVelquistDlg& window = m_fixture->open();
        m_fixture->messages.whenShown([this](const MessageRequest&) {
            if (m_toldAfterMs < 0)
                m_toldAfterMs = m_action.elapsed();
        });
        return window;
    }

    void holdTheDiary()
    {
        m_otherProgram.emplace(MainWindowFixture::databasePath(), 60000);
        QVERIFY(m_otherProgram->held());
        m_fixture->messages.clear();
    }

    void startAction()
    {
        m_fixture->messages.clear();
        m_toldAfterMs = -1;
        m_action.start();
    }

    // The action just taken was told, once and within a second, as a diary another program
    // holds, and offered to be tried again; nothing was said to be missing.
    void checkToldBusy()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->messages.shown().isEmpty(), 2000);
        QVERIFY2(m_toldAfterMs >= 0 && m_toldAfterMs < 1000,
                 qPrintable(QString::number(m_toldAfterMs)));
        QCoreApplication::processEvents(); // nothing more follows
        const QList<MessageRequest>& shown = m_fixture->messages.shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(s(u"日記が他のプログラムで使用中です")),
                 qPrintable(shown.first().text));
        QVERIFY(!shown.first().text.contains(s(u"見つかりませんでした")));
    }

private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }
    void cleanup()
    {
        m_otherProgram.reset();
        m_fixture.reset();
    }

    // The list shows what it showed before the failed action, never an emptied one.
    void listingsTellTheReasonAndKeepTheList_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("dates"); // the rows once the diary is free
        QTest::newRow("word search") << s(u"words") << QStringList{s(u"2025/05/01")};
        QTest::newRow("date search")
            << s(u"date") << QStringList{s(u"2025/05/01"), s(u"2025/12/16")};
        QTest::newRow("予定リスト") << s(u"schedule") << QStringList{s(u"2026/12/20")};
        QTest::newRow("年過去") << s(u"years past") << QStringList{s(u"2025/12/16")};
    }
    void listingsTellTheReasonAndKeepTheList()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, dates);
        CVelquistDlg& window = open();
        const std::function<void()> act = [&] {
            if (action == s(u"words"))
                searchWords(window, s(u"旅行"));
            else if (action == s(u"date"))
                searchYear(window, s(u"2025"));
            else if (action == s(u"schedule"))
                window.OnScheduleList();
            else
                QTest::mouseClick(FindControl<QPushButton>(&window, MainId::YearsPastButton),
                                  Qt::LeftButton);
        };
        // Something on the list already, which a failed read must leave there.
        window.OnScheduleList();
        const QStringList before = ResultColumn(&window, 1);
        QCOMPARE(before, QStringList{s(u"2026/12/20")});

        holdTheDiary();
        startAction();
        act();
        checkToldBusy();
        QCOMPARE(m_fixture->messages.shown().first().buttons, MessageButtons::RetryCancel);
        QCOMPARE(ResultColumn(&window, 1), before);

        m_otherProgram.reset();
        startAction();
        act();
        QStringList listed = ResultColumn(&window, 1);
        listed.sort();
        dates.sort();
        QCOMPARE(listed, dates);
        for (const MessageRequest& shown : m_fixture->messages.shown())
            QVERIFY(!shown.text.contains(s(u"使用中")));
    }

    // "再試行" after the other program let go reads the diary in the same action.
    void tryingAgainReadsTheDiary()
    {
        CVelquistDlg& window = open();
        holdTheDiary();
        m_fixture->messages.answerNext(MessageAnswer::Retry);
        m_fixture->messages.whenShown([this](const MessageRequest&) { m_otherProgram.reset(); });
        window.OnScheduleList();
        QCOMPARE(m_fixture->messages.shown().size(), 1);
        QCOMPARE(ResultColumn(&window, 1), QStringList{s(u"2026/12/20")});
        QVERIFY(window.resultAreaShown());
    }

    void monthChangeTellsTheReason()
    {
        CVelquistDlg& window = open();
        DiaryCalendar* calendar = calendarOf(&window);
        QVERIFY(calendar->isScheduled(QDate(2026, 12, 20)));

        holdTheDiary();
        startAction();
        turnMonth(&window, false);
        QCOMPARE(calendar->monthShown(), 11);
        checkToldBusy();
        QVERIFY(m_fixture->messages.shown().first().text.startsWith(
            s(u"カレンダーの印を読み込めませんでした。")));
        QCOMPARE(window.selectedDate(), today); // turning the page picks no day
        QVERIFY(!calendar->isWritten(QDate(2026, 11, 10)));

        m_otherProgram.reset();
        startAction();
        turnMonth(&window, true);
        QVERIFY(calendar->isScheduled(QDate(2026, 12, 20)));
        turnMonth(&window, false);
        QVERIFY(calendar->isWritten(QDate(2026, 11, 10)));
        QVERIFY(m_fixture->messages.shown().isEmpty());
    }

    void dayClickTellsTheReason()
    {
        CVelquistDlg& window = open();
        holdTheDiary();
        startAction();
        clickDay(&window, QDate(2026, 12, 20));
        QCOMPARE(window.selectedDate(), QDate(2026, 12, 20));
        checkToldBusy();
        QVERIFY(m_fixture->messages.shown().first().text.startsWith(
            s(u"2026年 12月20日 (日) のデータを読み込めませんでした。")));
        QVERIFY(!window.day().wasRead());
        QVERIFY(FindControl<QLineEdit>(&window, MainId::Title)->text().isEmpty());

        m_otherProgram.reset();
        startAction();
        clickDay(&window, QDate(2026, 12, 18));
        clickDay(&window, QDate(2026, 12, 20));
        QCOMPARE(FindControl<QLineEdit>(&window, MainId::Title)->text(), s(u"歯医者"));
        QVERIFY(m_fixture->messages.shown().isEmpty());
    }

    // A key that moves the calendar into another month reads the marks and the day: told once.
    void crossingIntoAnotherMonthTellsOnce()
    {
        CVelquistDlg& window = open();
        clickDay(&window, QDate(2026, 12, 30));
        auto* view =
            calendarOf(&window)->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        view->setFocus();
        holdTheDiary();
        startAction();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(window.selectedDate(), QDate(2027, 1, 6));
        checkToldBusy();
        QVERIFY(m_fixture->messages.shown().first().text.startsWith(
            s(u"2027年 1月06日 (水) のデータを読み込めませんでした。")));

        // The next day picked reads the marks again.
        m_otherProgram.reset();
        startAction();
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(window.selectedDate(), QDate(2026, 12, 30));
        QVERIFY(calendarOf(&window)->isScheduled(QDate(2026, 12, 20)));
        QVERIFY(m_fixture->messages.shown().isEmpty());
    }
};

QTEST_MAIN(BusyDiaryTest)
#include "tst_busy_diary.moc"
