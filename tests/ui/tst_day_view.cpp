/*
 * Qt Test cases that drive the main diary window through MainWindowFixture, which fixes the clock
 * at a chosen "today", seeds diary rows, opens CVelquistDlg, and records and answers every message
 * box through fixture.messages. Each test builds its own fixture, acts on the window with real
 * clicks, keys or input-method commits, and then checks the widgets, the rows stored in SQLite and
 * the exact message texts. Whenever an action raises a modal prompt, the answer has to be queued
 * with answerNext before that action. Some tests break the environment on purpose first: they drop
 * the table, delete the database file, hold a lock from another connection, or put a file or
 * folder where a path should be. Global switches such as the safety-copy root and the recovery
 * delay are reset by scope guards, so later tests don't inherit them.
 */
#include "MainWindowFixture.h"
#include "common/PathKind.h"
#include "res/Template102.h"
#include "store/RecoveryCopy.h"
#include "store/SqliteHandles.h"
#include "support/HeldDatabaseLock.h"
#include "support/Screenshot.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/DayView.h"
#include "ui/main/HeaderBand.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

// Every day kind is measured against this date, so 2026/12/15 counts as past and 2027/01/05 as
// future.
const QDate today(2026, 12, 16); // a Wednesday
// Only a first insert of a day shows this message; an update of an existing row is silent, as
// saveButtonAndF12 checks.
const QString savedNew = QStringLiteral("新規登録しました。");

// The five fields whose read-only state must switch together; Body is multi-line and the other
// four are line edits.
const int fieldIds[] = {MainId::Weather, MainId::Title, MainId::Free, MainId::Feel, MainId::Body};

// The qobject_cast picks out the multi-line body; any other id is read as a QLineEdit, so only ids
// of those two widget kinds may be passed.
bool isReadOnly(const QWidget* window, int id)
{
    if (auto* body = qobject_cast<const QPlainTextEdit*>(FindControl<QWidget>(window, id)))
        return body->isReadOnly();
    return FindControl<QLineEdit>(window, id)->isReadOnly();
}

// The whole save prompt, compared character for character; date is the shown label, such as "2026年
// 12月10日 (木)", so any change of wording breaks every prompt check.
QString promptFor(const QString& date)
{
    return date + QStringLiteral(" のデータは変更されてます、\n保存しますか？");
}

// setSelectedDate emits selectionChanged only when the date differs, so the window reacts as it
// would to a click, but picking the date already shown does nothing.
void pick(QWidget* window, QDate date)
{
    FindControl<QCalendarWidget>(window, MainId::Calendar)->setSelectedDate(date);
}

// Japanese arrives as the input method's committed text.
void commit(QWidget* field, const QString& text)
{
    // keyClicks can only send Latin keys; a commit string puts kana and kanji into the field at
    // the caret and fires the same change signals that typing does.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Opens a second connection to the window's own database file and drops the diary table, so the
// window's next insert or update fails with SQLite code 1 while its reads of the widgets are
// untouched. A QCOMPARE failure returns from this helper only, not from the calling test.
void dropTable()
{
    sqlite3* db = nullptr;
    sqlite3_open16(AppDataFolder().databaseFile().utf16(), &db);
    QCOMPARE(sqlite3_exec(db, "DROP TABLE TBdiary", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// Qt Test runs each private slot as its own test, and each data slot supplies rows to the slot of
// the same name without the _data suffix.
class DayViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // Today and future days open editable with focus on Weather, past days open read-only with
    // focus on Body. The header pads the day to two digits but not the month: 2027/01/05 is shown
    // as "1月05日(火)".
    void dayKindSetsLabelEditingAndFocus_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("focusId");
        QTest::newRow("today") << today << QStringLiteral("本日 2026(令和8年) 12月16日(水)")
                               << false << int(MainId::Weather);
        QTest::newRow("past") << today.addDays(-1)
                              << QStringLiteral("過去 2026(令和8年) 12月15日(火)") << true
                              << int(MainId::Body);
        QTest::newRow("future") << QDate(2027, 1, 5)
                                << QStringLiteral("未来 2027(令和9年) 1月05日(火)") << false
                                << int(MainId::Weather);
    }
    void dayKindSetsLabelEditingAndFocus()
    {
        QFETCH(QDate, day);
        QFETCH(QString, header);
        QFETCH(bool, readOnly);
        QFETCH(int, focusId);
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/15"), QStringLiteral("昨日の題"),
                       QStringLiteral("一行目\r\n二行目"));
        CVelquistDlg& window = fixture.open();
        // Today is already selected at open, so picking it again would emit no signal.
        if (day != today)
            pick(&window, day);

        QCOMPARE(window.dayHeader(), header);
        for (int id : fieldIds)
            QCOMPARE(isReadOnly(&window, id), readOnly);
        QCOMPARE(FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio)->isChecked(), readOnly);
        QCOMPARE(FindControl<QRadioButton>(&window, MainId::EditRadio)->isChecked(), !readOnly);
        QCOMPARE(window.focusWidget(), FindControl<QWidget>(&window, focusId));
        // Nothing has changed yet, so Save stays disabled on every kind of day.
        QVERIFY(!FindControl<QPushButton>(&window, MainId::Save)->isEnabled());
        QVERIFY(fixture.messages.shown().isEmpty());

        // The band is painted in the day kind's colour; read-only fields sit on the body colour.
        const QImage shot = window.grab().toImage();
        // One pixel just inside the band's margin must carry the fill colour of the current day
        // kind.
        QCOMPARE(shot.pixelColor(HeaderBand::Margin + 8, HeaderBand::Margin + 2),
                 HeaderBand::fillColour(window.dayKind()));
        const QColor fieldBase =
            FindControl<QWidget>(&window, MainId::Title)->palette().color(QPalette::Base);
        // Only read-only fields take the default body colour as their base, so the equality must
        // match readOnly exactly.
        QCOMPARE(fieldBase == ToQColor(DefaultBodyColor), readOnly);
        // The file name carries the data row, so the three rows give main_today, main_past and
        // main_future.
        SaveScreenshotIfAsked(
            &window, QStringLiteral("main_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    void storedDayIsShownWithItsLineBreaks()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/15"), QStringLiteral("題"),
                       QStringLiteral("一行目\r\n二行目\u00a0終"));
        CVelquistDlg& window = fixture.open();
        pick(&window, today.addDays(-1));

        auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
        // Two blocks show that the CRLF became one line break on screen, while text() gives back
        // the CRLF and the no-break space unchanged.
        QCOMPARE(body->blockCount(), 2);
        QCOMPARE(body->text(), QStringLiteral("一行目\r\n二行目\u00a0終"));
        QCOMPARE(FindControl<QLineEdit>(&window, MainId::Title)->text(), QStringLiteral("題"));
        // RowFound against NoRow below lets the window tell a day with a row from an empty one.
        QCOMPARE(window.day().loadState(), DayLoad::RowFound);
        QVERIFY(!window.HasUnsavedChanges());

        // An empty day clears what the previous one showed.
        pick(&window, today);
        QCOMPARE(body->text(), QString());
        QCOMPARE(window.day().loadState(), DayLoad::NoRow);
    }

    void eraYearIsThatOfTheFirstOfJanuary()
    {
        // With today in March 2020, 2019/12/31 is a past day.
        MainWindowFixture fixture(QDate(2020, 3, 1));
        CVelquistDlg& window = fixture.open();
        pick(&window, QDate(2019, 12, 31)); // Reiwa since May, but 1 January was Heisei 31
        QCOMPARE(window.dayHeader(), QStringLiteral("過去 2019(平成31年) 12月31日(火)"));
    }

    void pastDayEditedThenLeft_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(MessageAnswer::Cancel);
        QTest::newRow("no") << int(MessageAnswer::No);
        QTest::newRow("yes") << int(MessageAnswer::Yes);
    }
    // A past day opens read-only, so Edit has to be pressed before anything can be typed.
    void pastDayEditedThenLeft()
    {
        QFETCH(int, answer);
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        const QDate past(2026, 12, 10);
        pick(&window, past);

        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::EditRadio), Qt::LeftButton);
        for (int id : fieldIds)
            QVERIFY(!isReadOnly(&window, id));
        QCOMPARE(window.editMode(), EditMode::Editable);
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);
        commit(title, QStringLiteral("散歩"));
        auto* save = FindControl<QPushButton>(&window, MainId::Save);
        QVERIFY(save->isEnabled());

        // The answer is queued before pick, because the prompt runs inside the selection change.
        fixture.messages.answerNext(MessageAnswer(answer));
        pick(&window, QDate(2026, 12, 12));
        // At least one message, since a Yes adds the saved message after the prompt.
        QCOMPARE(fixture.messages.shown().size() >= 1, true);
        const MessageRequest prompt = fixture.messages.shown().first();
        QCOMPARE(prompt.text, promptFor(QStringLiteral("2026年 12月10日 (木)")));
        QCOMPARE(prompt.title, QStringLiteral("Velquist"));
        QCOMPARE(prompt.icon, MessageIcon::Question);
        QCOMPARE(prompt.buttons, MessageButtons::YesNoCancel);

        auto* calendar = FindControl<QCalendarWidget>(&window, MainId::Calendar);
        // Cancel keeps the calendar, the day and the typed text, and writes nothing; No moves on
        // and discards the text; Yes inserts the row and then moves on.
        switch (MessageAnswer(answer)) {
        case MessageAnswer::Cancel:
            QCOMPARE(calendar->selectedDate(), past);
            QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/10"));
            QCOMPARE(title->text(), QStringLiteral("散歩"));
            QVERIFY(save->isEnabled());
            QCOMPARE(fixture.stored(QStringLiteral("2026/12/10")).loadState, DayLoad::NoRow);
            break;
        case MessageAnswer::No:
            QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/12"));
            QCOMPARE(title->text(), QString());
            QCOMPARE(fixture.stored(QStringLiteral("2026/12/10")).loadState, DayLoad::NoRow);
            QCOMPARE(fixture.messages.shown().size(), 1);
            break;
        default:
            QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/12"));
            QCOMPARE(fixture.stored(QStringLiteral("2026/12/10")).title, QStringLiteral("散歩"));
            QCOMPARE(fixture.messages.shown().size(), 2);
            QCOMPARE(fixture.messages.shown().at(1).text, savedNew);
            break;
        }
    }

    void goToDayAsksAndIgnoresMalformedDates()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // Too few parts, too many parts and an impossible date are all ignored, and the day stays
        // unchanged.
        window.GoToDay(QStringLiteral("2026/12"));
        window.GoToDay(QStringLiteral("2026/12/01/02"));
        window.GoToDay(QStringLiteral("2026/13/40"));
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/16"));

        // An unsaved change makes the next valid GoToDay ask first.
        commit(FindControl<QLineEdit>(&window, MainId::Weather), QStringLiteral("晴"));
        fixture.messages.answerNext(MessageAnswer::Cancel);
        window.GoToDay(QStringLiteral("2025/01/02"));
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/16"));

        fixture.messages.answerNext(MessageAnswer::No);
        // After No, both the day and the calendar follow, and 2025/01/02 is a past day.
        window.GoToDay(QStringLiteral("2025/01/02"));
        QCOMPARE(window.day().dateId(), QStringLiteral("2025/01/02"));
        QCOMPARE(FindControl<QCalendarWidget>(&window, MainId::Calendar)->selectedDate(),
                 QDate(2025, 1, 2));
        QCOMPARE(window.dayKind(), DayKind::Past);
    }

    void saveButtonAndF12()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
        auto* save = FindControl<QPushButton>(&window, MainId::Save);

        // F12 with nothing changed saves nothing and says nothing, so no row appears.
        QTest::keyClick(body, Qt::Key_F12);
        QVERIFY(fixture.messages.shown().isEmpty());
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).loadState, DayLoad::NoRow);

        QTest::keyClicks(body, QStringLiteral("a"));
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClicks(body, QStringLiteral("b"));
        QVERIFY(save->isEnabled());
        // F12 works from a control other than the body, here the years-past combo box.
        QTest::keyClick(FindControl<QComboBox>(&window, MainId::YearsPastBox), Qt::Key_F12);
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().text, savedNew);
        // The line break typed with Return is stored as CRLF.
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).diary, QStringLiteral("a\r\nb"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!window.HasUnsavedChanges());

        QTest::keyClicks(FindControl<QLineEdit>(&window, MainId::Feel), QStringLiteral("x"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(fixture.messages.shown().size(), 1); // the update is silent
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).feel, QStringLiteral("x"));
        QVERIFY(!save->isEnabled());

        // A final Enter is part of the text.
        body->moveCursor(QTextCursor::End);
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClick(body, Qt::Key_F12);
        // The trailing Enter is kept as a final CRLF and is not trimmed; other fields stay as they
        // were saved.
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).diary, QStringLiteral("a\r\nb\r\n"));
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).feel, QStringLiteral("x"));

        // Typed and taken back again, the day is as stored: nothing to save, nothing asked.
        QTest::keyClicks(body, QStringLiteral("c"));
        QVERIFY(save->isEnabled());
        // Save is enabled by comparing the fields with the stored values, not by counting edits,
        // so undoing the last key disables it again.
        QTest::keyClick(body, Qt::Key_Backspace);
        QVERIFY(!save->isEnabled());
        QVERIFY(!window.HasUnsavedChanges());
    }

    void tabLeavesTheBodyAndCtrlTabTypesATab()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/16"), QStringLiteral("題"),
                       QStringLiteral("前\t後"));
        CVelquistDlg& window = fixture.open();
        auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
        // A tab stored in the body is shown as a tab.
        QCOMPARE(body->toPlainText(), QStringLiteral("前\t後")); // a stored tab is shown

        // The template's order: 天候, 枠1, the body, 枠2, タイトル.
        body->setFocus();
        // Plain Tab and Shift+Tab leave the body instead of typing, and only moving focus counts
        // as no change.
        QTest::keyClick(body, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(&window, MainId::Feel));
        body->setFocus();
        QTest::keyClick(body, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(&window, MainId::Free));
        QVERIFY(!window.HasUnsavedChanges());

        body->setFocus();
        body->moveCursor(QTextCursor::End);
        // Ctrl+Tab types a literal tab and keeps focus in the body; it is saved as a plain tab.
        QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), body);
        QTest::keyClick(body, Qt::Key_F12);
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).diary, QStringLiteral("前\t後\t"));

        // Read-only, Ctrl+Tab types nothing.
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio),
                          Qt::LeftButton);
        body->setFocus();
        // Once read-only, Ctrl+Tab types nothing, so the text is unchanged.
        QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(body->toPlainText(), QStringLiteral("前\t後\t"));
    }

    // The window says why today's safety copy was not taken, once.
    void aSafetyCopyThatFailsIsTold()
    {
        MainWindowFixture fixture(today);
        const QString root =
            QDir::cleanPath(fixture.home.documents() + QStringLiteral("/../share/safety"));
        QVERIFY(QDir().mkpath(QFileInfo(root).path()));
        // A plain file standing where the folder should go makes creating the folder fail.
        QFile inTheWay(root); // where the safety folder should go, a file stands
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        SetAppSafetyRoot(root);
        // The guard clears the root even when a check returns early, so later tests take no
        // copies.
        const auto noCopiesAfterwards = qScopeGuard([] { SetAppSafetyRoot(QString()); });
        CVelquistDlg& window = fixture.open();
        commit(FindControl<QLineEdit>(&window, MainId::Title), QStringLiteral("一"));
        // Cleared so that only the save's own messages are counted.
        fixture.messages.clear();
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Save), Qt::LeftButton);
        // The copy runs in the background; wait for it to end before counting messages.
        QTRY_VERIFY_WITH_TIMEOUT(!window.safetyCopyRunning(), 10000);
        QTRY_COMPARE(fixture.messages.shown().size(), 2); // the first save's, then the copy's
        const MessageRequest told = fixture.messages.shown().last();
        QCOMPARE(told.title, QStringLiteral("Velquist"));
        QCOMPARE(told.icon, MessageIcon::Warning);
        QVERIFY(told.text.startsWith(QStringLiteral("本日の安全コピーを取れませんでした。\n"
                                                    "日記のデータには手を加えていません。\n\n"
                                                    "保存先のフォルダを作れませんでした。\n")));
        // The message ends with the root path, so the user can see where the copy was meant to go.
        QVERIFY(told.text.endsWith(QStringLiteral("安全コピーの保存先：\n") + root));
    }

    void firstSaveOfEachDayTakesTheSafetyCopy()
    {
        MainWindowFixture fixture(today);
        const QString root =
            QDir::cleanPath(fixture.home.documents() + QStringLiteral("/../share/safety"));
        SetAppSafetyRoot(root);
        const auto noCopiesAfterwards = qScopeGuard([] { SetAppSafetyRoot(QString()); });
        CVelquistDlg& window = fixture.open();
        auto* save = FindControl<QPushButton>(&window, MainId::Save);
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);

        // A save that fails takes no copy.
        dropTable();
        commit(title, QStringLiteral("一"));
        QTest::mouseClick(save, Qt::LeftButton);
        // The database is rebuilt so that the next save can succeed.
        CreateDiaryDatabase(fixture.databasePath());
        QVERIFY(!window.safetyCopyRunning()); // a copy would have started with the save
        QVERIFY(!QFileInfo::exists(root));

        // The day's folder appears before the copy has ended (the rotation follows), and a save
        // while a copy still runs starts none: wait for the end, not for the folder.
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(window.safetyCopyRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!window.safetyCopyRunning(), 10000);
        // Day folders are named yyyy-MM-dd after the day the save happened.
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/2026-12-16")));
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2026/12/16")).title,
                 QStringLiteral("一"));

        // Past midnight, the next save takes the new day's copy.
        fixture.clock.advanceDays(1);
        commit(title, QStringLiteral("二"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(window.safetyCopyRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!window.safetyCopyRunning(), 10000);
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/2026-12-17")));
        // Once the window is gone, the root must hold exactly the two day folders, hidden entries
        // included.
        fixture.window.reset();
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("2026-12-16"), QStringLiteral("2026-12-17")}));
    }

    void failedSaveStaysChanged_data()
    {
        // hadRow chooses between the insert path and the update path, which open their message
        // with different first lines.
        QTest::addColumn<bool>("hadRow");
        QTest::addColumn<QString>("failure");
        // SQLite's own words for a rare code.
        QTest::newRow("insert") << false
                                << QStringLiteral(
                                       "新規登録できません。\nエラー番号： 1\nSQL logic error");
        QTest::newRow("update") << true
                                << QStringLiteral(
                                       "編集保存できません。\nエラー番号： 1\nSQL logic error");
    }
    void failedSaveStaysChanged()
    {
        QFETCH(bool, hadRow);
        QFETCH(QString, failure);
        MainWindowFixture fixture(today);
        if (hadRow)
            fixture.insert(QStringLiteral("2026/12/16"), QStringLiteral("old"));
        CVelquistDlg& window = fixture.open();
        // The table is dropped after opening, so the day loads normally and only the save fails.
        dropTable();

        auto* title = FindControl<QLineEdit>(&window, MainId::Title);
        commit(title, QStringLiteral("消えては困る"));
        const QString typed = title->text();
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Save), Qt::LeftButton);
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().text, failure);
        QCOMPARE(fixture.messages.shown().first().icon, MessageIcon::Exclamation);
        // A failed save keeps the changes unsaved and Save enabled, so nothing typed is lost.
        QVERIFY(window.HasUnsavedChanges());
        QVERIFY(FindControl<QPushButton>(&window, MainId::Save)->isEnabled());

        // Yes to the prompt fails again: the day and its text stay.
        fixture.messages.clear();
        fixture.messages.answerNext(MessageAnswer::Yes);
        // Yes to the prompt tries the save again; it fails again, so the move is refused.
        pick(&window, today.addDays(1));
        // Two messages: the prompt, then the same failure.
        QCOMPARE(fixture.messages.shown().size(), 2);
        QCOMPARE(fixture.messages.shown().at(1).text, failure);
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/16"));
        QCOMPARE(FindControl<QCalendarWidget>(&window, MainId::Calendar)->selectedDate(), today);
        QCOMPARE(title->text(), typed);
    }

    // The number alone does not say what to do about it: the reason follows in words.
    void failedSaveSaysWhy()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        commit(FindControl<QLineEdit>(&window, MainId::Title), QStringLiteral("題"));
        {
            // The lock is held only while Save is clicked and released when the block ends.
            const HeldDatabaseLock otherProgram(fixture.databasePath(), 60000);
            QVERIFY(otherProgram.held());
            QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Save), Qt::LeftButton);
        }
        QCOMPARE(fixture.messages.shown().size(), 1);
        // Code 5 is SQLite's busy code, and the plain reason follows the number.
        QCOMPARE(fixture.messages.shown().first().text,
                 QStringLiteral("新規登録できません。\nエラー番号： 5\n"
                                "日記が他のプログラムで使用中です"));
        QVERIFY(window.HasUnsavedChanges());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // Only the close button accepts the dialog; Escape and the title-bar close box reject it.
        QTest::newRow("close button") << QStringLiteral("button") << int(QDialog::Accepted);
        QTest::newRow("escape") << QStringLiteral("escape") << int(QDialog::Rejected);
        QTest::newRow("close box") << QStringLiteral("box") << int(QDialog::Rejected);
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // The window is widened so the stored width is a known, changed value.
        window.resize(1000, window.height());
        const auto close = [&] {
            if (how == QStringLiteral("button"))
                QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Close), Qt::LeftButton);
            else if (how == QStringLiteral("escape"))
                QTest::keyClick(FindControl<QLineEdit>(&window, MainId::Weather), Qt::Key_Escape);
            else
                window.close();
        };
        const auto storedWidth = [] {
            return AppProfile().getString(QStringLiteral("BODY"), QStringLiteral("body_width"));
        };

        commit(FindControl<QLineEdit>(&window, MainId::Weather), QStringLiteral("雨"));
        fixture.messages.answerNext(MessageAnswer::Cancel);
        // Cancel on the save prompt keeps the window open and stores no width.
        close();
        QVERIFY(window.isVisible());
        QCOMPARE(storedWidth(), QString());
        QCOMPARE(fixture.messages.shown().first().text,
                 promptFor(QStringLiteral("2026年 12月16日 (水)")));

        fixture.messages.answerNext(MessageAnswer::Yes);
        // Yes saves the day first and then closes, and the width is written as the frame width.
        close();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), result);
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).weather, QStringLiteral("雨"));
        QCOMPARE(storedWidth(), QString::number(window.frameGeometry().width()));
    }

    void widthThatCannotBeKeptIsReported()
    {
        MainWindowFixture fixture(today);
        // A folder where the settings file goes.
        QVERIFY(QFile::remove(AppProfile().path()));
        QVERIFY(QDir().mkpath(AppProfile().path()));
        CVelquistDlg& window = fixture.open();
        // The window still closes and reports the failure once, under the title ERROR.
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Close), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(fixture.messages.shown().size(), 1);
        QVERIFY(fixture.messages.shown().first().text.startsWith(
            QStringLiteral("設定ファイルに書き込めませんでした。\n") + AppProfile().path() +
            QLatin1Char('\n')));
        QCOMPARE(fixture.messages.shown().first().title, QStringLiteral("ERROR"));
    }

    void keys()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);
        auto* editRadio = FindControl<QRadioButton>(&window, MainId::EditRadio);
        auto* readOnlyRadio = FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio);

        // Enter in a one-line field goes on to the next control in tab order.
        title->setFocus();
        // Enter in a one-line field moves focus to the next control in tab order, here the Edit
        // radio, and types nothing.
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), editRadio);
        QCOMPARE(title->text(), QString());

        // The arrows never move the radio choice; Enter on "不可" does nothing.
        QTest::keyClick(editRadio, Qt::Key_Right);
        QTest::keyClick(editRadio, Qt::Key_Down);
        QVERIFY(editRadio->isChecked());
        QCOMPARE(QApplication::focusWidget(), editRadio);
        readOnlyRadio->setFocus();
        // Enter on the read-only radio neither checks it nor moves focus.
        QTest::keyClick(readOnlyRadio, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), readOnlyRadio);
        QVERIFY(editRadio->isChecked());

        // Enter elsewhere never closes the window; on a button it presses the button.
        QTest::keyClick(FindControl<QComboBox>(&window, MainId::YearsPastBox), Qt::Key_Return);
        // Enter on the combo box or the calendar neither closes the window nor shows a message.
        QTest::keyClick(FindControl<QCalendarWidget>(&window, MainId::Calendar), Qt::Key_Return);
        QVERIFY(window.isVisible());
        QVERIFY(fixture.messages.shown().isEmpty());
        QTest::keyClicks(title, QStringLiteral("t"));
        auto* save = FindControl<QPushButton>(&window, MainId::Save);
        save->setFocus();
        // Enter on a focused button presses it, here saving the typed title.
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(fixture.stored(QStringLiteral("2026/12/16")).title, QStringLiteral("t"));
        // Keypad Enter arrives with KeypadModifier, and it presses the button too.
        QTest::keyClick(FindControl<QPushButton>(&window, MainId::Minimise), Qt::Key_Enter,
                        Qt::KeypadModifier);
        QVERIFY(window.isMinimized());
        // A minimised window still counts as visible.
        QVERIFY(window.isVisible());
    }

    void radioPressSwitchesAllFields()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // Read-only applies to every field at once, and typing into the title afterwards changes
        // nothing.
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio),
                          Qt::LeftButton);
        for (int id : fieldIds)
            QVERIFY(isReadOnly(&window, id));
        QCOMPARE(window.editMode(), EditMode::ReadOnly);
        QTest::keyClicks(FindControl<QLineEdit>(&window, MainId::Title), QStringLiteral("x"));
        QVERIFY(!window.HasUnsavedChanges());
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::EditRadio), Qt::LeftButton);
        for (int id : fieldIds)
            QVERIFY(!isReadOnly(&window, id));
        // Going back to Edit makes every field writable, but Save stays off because nothing
        // changed.
        QVERIFY(!FindControl<QPushButton>(&window, MainId::Save)->isEnabled());
    }

    void focusLeavesCaretAtEndAndSetsInputMethod()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/16"), QStringLiteral("題名"));
        CVelquistDlg& window = fixture.open();
        auto* weather = FindControl<CMyEditDiary>(&window, MainId::Weather);
        auto* free = FindControl<CMyEditDiary>(&window, MainId::Free);
        auto* title = FindControl<CMyEditDiary>(&window, MainId::Title);
        auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
        commit(weather, QStringLiteral("くもり"));

        body->setFocus();
        // Tab focus on a QLineEdit normally selects all its text; here it must leave no selection
        // and put the caret at the end.
        title->setFocus(Qt::TabFocusReason);
        QVERIFY(!title->hasSelectedText());
        QCOMPARE(title->cursorPosition(), title->text().size());
        weather->setFocus(Qt::TabFocusReason);
        QVERIFY(!weather->hasSelectedText());
        // "くもり" has three characters, so the caret ends at 3.
        QCOMPARE(weather->cursorPosition(), 3);
        QVERIFY(weather->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(title->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(body->testAttribute(Qt::WA_InputMethodEnabled));

        // The input method is on for Weather, Title and Body and off for Free and Feel.
        free->setFocus(Qt::TabFocusReason);
        QVERIFY(!free->testAttribute(Qt::WA_InputMethodEnabled));
        // Qt turns the input method back on when a field becomes writable; ours stays off.
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio),
                          Qt::LeftButton);
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::EditRadio), Qt::LeftButton);
        QVERIFY(!free->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!FindControl<CMyEditDiary>(&window, MainId::Feel)
                     ->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(weather->testAttribute(Qt::WA_InputMethodEnabled));

        // Tabbing into the body with a selection leaves the caret at the end of its text.
        body->setText(QStringLiteral("一\r\n二"));
        body->selectAll();
        weather->setFocus();
        body->setFocus(Qt::TabFocusReason);
        QVERIFY(!body->textCursor().hasSelection());
        // "一\r\n二" is one character, a block break and one character, so the end is at position 3.
        QCOMPARE(body->textCursor().position(), 3);
    }

    void missingDatabaseIsNeverMade()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // The file is removed while the window is open, so the next day's read has nothing to
        // open.
        QVERIFY(QFile::remove(fixture.databasePath()));
        pick(&window, today.addDays(1));
        // The read must not create the file again: the kind stays 0, as right after the removal.
        QCOMPARE(GetPathKind(fixture.databasePath()), 0);
        QCOMPARE(fixture.messages.shown().size(), 1);
        // Code 14 is SQLite's cannot-open code, and the day is locked against editing so that an
        // empty day cannot overwrite stored data.
        QCOMPARE(fixture.messages.shown().first().text,
                 QStringLiteral("2026年 12月17日 (木) のデータを読み込めませんでした。\n"
                                "上書きしないよう、この日は編集できないようにしています。\n"
                                "「編集」を押すと、もう一度読み込みます。\nエラー番号： 14\n"
                                "日記のデータベースがありません"));
        for (int id : fieldIds)
            QVERIFY(isReadOnly(&window, id));
    }

    void retryThatFailsAgainStaysReadOnly()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        QVERIFY(QFile::remove(fixture.databasePath()));
        pick(&window, today.addDays(1));
        // Pressing Edit reads the day again; this fails again, shows a second message and switches
        // the radio back to read-only.
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::EditRadio), Qt::LeftButton);
        QCOMPARE(fixture.messages.shown().size(), 2);
        for (int id : fieldIds)
            QVERIFY(isReadOnly(&window, id));
        QVERIFY(FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio)->isChecked());
        QCOMPARE(window.editMode(), EditMode::ReadOnly);
    }

    void longFieldsAreShownAndSavedWhole()
    {
        MainWindowFixture fixture(today);
        DiaryEntry stored;
        stored.dateId = QStringLiteral("2026/12/16");
        // These lengths go beyond the 32767 characters a QLineEdit allows by default, so showing
        // them whole requires the window to have raised that limit.
        stored.title = QString(100000, u'題');
        stored.weather = QString(40000, u'晴');
        QVERIFY(InsertEntry(fixture.databasePath(), stored).ok);
        CVelquistDlg& window = fixture.open();
        QCOMPARE(FindControl<QLineEdit>(&window, MainId::Title)->text().size(), 100000);

        QTest::keyClicks(FindControl<QLineEdit>(&window, MainId::Feel), QStringLiteral("x"));
        auto* weather = FindControl<QLineEdit>(&window, MainId::Weather);
        // The caret goes to the end first, so the commit appends to the 40000 characters.
        weather->end(false);
        commit(weather, QStringLiteral("後雨"));
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Save), Qt::LeftButton);
        const DiaryEntry saved = fixture.stored(QStringLiteral("2026/12/16"));
        QCOMPARE(saved.title, stored.title);
        QCOMPARE(saved.weather, stored.weather + QStringLiteral("後雨"));
        QCOMPARE(saved.feel, QStringLiteral("x"));
    }

    void unsavedTextIsKeptAfterAPause()
    {
        MainWindowFixture fixture(today);
        // The recovery delay is shortened to 100 ms; the guard restores the default for later
        // tests.
        DayView::setRecoveryDelayMs(100);
        const auto userPause =
            qScopeGuard([] { DayView::setRecoveryDelayMs(DayView::DefaultRecoveryDelayMs); });
        CVelquistDlg& window = fixture.open();
        const QString copy = AppDataFolder().recoveryFile();
        commit(FindControl<QLineEdit>(&window, MainId::Weather), QStringLiteral("雪"));
        auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("a"));
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClicks(body, QStringLiteral("b"));
        // The copy is written only after the pause, so it cannot exist yet right after typing.
        QCOMPARE(GetPathKind(copy), 0); // not at every keystroke
        QTRY_COMPARE(GetPathKind(copy), 1);
        const std::optional<DiaryEntry> kept = LoadRecoveryCopy(*fixture.diary);
        QVERIFY(kept);
        QCOMPARE(kept->dateId, QStringLiteral("2026/12/16"));
        QCOMPARE(kept->weather, QStringLiteral("雪"));
        QCOMPARE(kept->diary, QStringLiteral("a\r\nb"));

        // Saved: the copy has served its purpose.
        QTest::keyClick(body, Qt::Key_F12);
        QCOMPARE(GetPathKind(copy), 0);

        // Typed again and discarded by moving on with "No": gone as well.
        QTest::keyClicks(body, QStringLiteral("c"));
        // KeepUnsavedText writes the copy at once, and answering No when leaving the day deletes
        // it.
        window.KeepUnsavedText(); // what a logout or SIGTERM does, at once
        QVERIFY(LoadRecoveryCopy(*fixture.diary));
        fixture.messages.answerNext(MessageAnswer::No);
        pick(&window, today.addDays(1));
        QCOMPARE(GetPathKind(copy), 0);

        // Closing settles every change, however the day was saved (a backup saves it too): no
        // copy outlives a window that closed as asked.
        QVERIFY(SaveRecoveryCopy(*fixture.diary, window.day().unsavedCopy(), nullptr));
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Close), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(GetPathKind(copy), 0);
    }

    void keptTextIsOfferedAtTheNextStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("restored") << int(MessageAnswer::Yes);
        QTest::newRow("discarded") << int(MessageAnswer::No);
    }
    void keptTextIsOfferedAtTheNextStart()
    {
        QFETCH(int, answer);
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/10"), QStringLiteral("古い題"));
        DiaryEntry kept;
        kept.dateId = QStringLiteral("2026/12/10");
        kept.title = QStringLiteral("新しい題");
        kept.diary = QStringLiteral("一行目\r\n二行目");
        kept.feel = QStringLiteral("良");
        const QString copy = AppDataFolder().recoveryFile();
        // The copy has to exist before the window opens, because the question is asked while it
        // starts.
        QVERIFY(SaveRecoveryCopy(*fixture.diary, kept, nullptr));
        // Queued before open, because the question is modal during start-up.
        fixture.messages.answerNext(MessageAnswer(answer));
        CVelquistDlg& window = fixture.open();

        QCOMPARE(fixture.messages.shown().size(), 1);
        const MessageRequest question = fixture.messages.shown().first();
        QCOMPARE(question.text,
                 QStringLiteral("前回、保存されないまま終了した入力内容が残っています。\n"
                                "2026年 12月10日 (木) の内容を復元しますか？\n\n"
                                "「いいえ」を選ぶと、この内容は破棄されます。"));
        QCOMPARE(question.title, QStringLiteral("Velquist"));
        QCOMPARE(question.icon, MessageIcon::Question);
        QCOMPARE(question.buttons, MessageButtons::YesNo);

        // No discards the copy, keeps the stored row and opens on today as usual.
        if (MessageAnswer(answer) == MessageAnswer::No) {
            QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/16"));
            QCOMPARE(GetPathKind(copy), 0);
            QCOMPARE(fixture.stored(QStringLiteral("2026/12/10")).title, QStringLiteral("古い題"));
            return;
        }
        // The past day opens editable with the kept texts, unsaved until saved.
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/10"));
        QCOMPARE(FindControl<QLineEdit>(&window, MainId::Title)->text(), kept.title);
        QCOMPARE(FindControl<CMyEditDiaryBody>(&window, MainId::Body)->text(), kept.diary);
        QCOMPARE(FindControl<QLineEdit>(&window, MainId::Feel)->text(), kept.feel);
        for (int id : fieldIds)
            QVERIFY(!isReadOnly(&window, id));
        QVERIFY(window.HasUnsavedChanges());
        QCOMPARE(GetPathKind(copy), 1);
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Save), Qt::LeftButton);
        const DiaryEntry saved = fixture.stored(QStringLiteral("2026/12/10"));
        QCOMPARE(saved.title, kept.title);
        QCOMPARE(saved.diary, kept.diary);
        QCOMPARE(saved.feel, kept.feel);
        QCOMPARE(GetPathKind(copy), 0);
    }
};

// QTEST_MAIN creates the application object and runs every slot; the .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(DayViewTest)
#include "tst_day_view.moc"
