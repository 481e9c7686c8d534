/*
 * Drives the main window through its search dialog and checks the result list, the messages and
 * the window layout that each search leaves behind. searchWith registers a one-shot modal hook and
 * then presses the main window's search button, so `act` runs on the dialog that opens;
 * searchWords fills in the phrase and hit limit and starts a word search. AreaAtMessage puts
 * itself in place of the fixture's scripted messages for as long as it lives, recording at each
 * message whether the result area was up and then passing the request on. lastMessage reports the
 * last message's text only when its caption and icon are the expected ones.
 */
#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "common/Dates.h"
#include "res/Template130.h"
#include "store/SearchStateFile.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "ui/JapaneseFonts.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every fixture in this file is built on this one day, so the inserted dates all lie before it.
const QDate today(2026, 12, 16);

// Shorthand that turns a u"" literal into a QString, so the Japanese texts below are written out
// as they appear.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Records whether the result area was up each time a message came, then answers as the
// fixture's scripted messages do.
class AreaAtMessage final : public MessagePresenter
{
public:
    // Installing in the constructor means messages are only watched from construction on; the
    // destructor installs `answers` again, so this object must not outlive the fixture that owns
    // them.
    AreaAtMessage(const CVelquistDlg& window, ScriptedMessages& answers)
        : m_window(window), m_answers(answers)
    {
        InstallMessagePresenter(this);
    }
    ~AreaAtMessage() override { InstallMessagePresenter(&m_answers); }

    MessageAnswer present(const MessageRequest& request) override
    {
        // Counts the area as up only when the window's own flag and the view's visibility agree.
        shownAtMessage.append(m_window.resultAreaShown() && ResultView(&m_window)->isVisible());
        return m_answers.present(request);
    }

    // One entry per message, in the order they arrived.
    QList<bool> shownAtMessage;

private:
    const CVelquistDlg& m_window;
    ScriptedMessages& m_answers;
};

// Presses "検索" and lets `act` work the search dialog, which must close by then.
void searchWith(CVelquistDlg& window, std::function<void(QWidget*)> act)
{
    // The hook is registered before the click so it is waiting when the modal dialog appears;
    // `dialog` is cast to QDialog, so it must be one.
    OnNextModalDialog([act = std::move(act)](QWidget* dialog) {
        act(dialog);
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->reject(); // a failing test still ends
    });
    QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Search), Qt::LeftButton);
}

// The hit limit defaults to "100", well above the number of entries most tests insert.
void searchWords(CVelquistDlg& window, const QString& phrase, const QString& limit = s(u"100"))
{
    searchWith(window, [phrase, limit](QWidget* dialog) {
        FindControl<QComboBox>(dialog, SearchId::Phrase)->setEditText(phrase);
        FindControl<QLineEdit>(dialog, SearchId::HitLimit)->setText(limit);
        QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::WordSearch), Qt::LeftButton);
    });
}

// A wrong caption or icon returns a marker text instead of the message, so a QCOMPARE against the
// expected text fails and shows why.
QString lastMessage(const MainWindowFixture& fixture)
{
    const QList<MessageRequest>& shown = fixture.messages.shown();
    if (shown.isEmpty())
        return QString();
    if (shown.last().title != s(u"Velquist") || shown.last().icon != MessageIcon::Information)
        return s(u"wrong caption or icon");
    return shown.last().text;
}

// Summary the dialog prints for a default word search of "旅行"; the hit and not-found texts are
// appended to it.
const QString travelSummary = s(u"[ \"旅行\" ]\n[全ての語句を含む]\n全年全月\n[ タイトル / 本文 ]");

} // namespace

class SearchFromWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // Three of the four entries contain "旅行", one of them (2023/01/01) only in its body; they are
    // numbered 3, 2, 1 with the newest on top, and the weekday column shows Friday, Wednesday and
    // Sunday for those three dates.
    void wordSearchListsTheHitsNewestNumberOnTop()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/03"), s(u"旅行の二日目"));
        fixture.insert(s(u"2023/01/01"), s(u"初詣"), s(u"家族で旅行"));
        fixture.insert(s(u"2024/05/02"), s(u"家で休む"));
        fixture.insert(s(u"2024/05/01"), s(u"旅行の初日"));
        CVelquistDlg& window = fixture.open();
        AreaAtMessage watch(window, fixture.messages);
        QVERIFY(ResultView(&window)->isHidden());

        // The first search with hits is what brings the result area up.
        searchWords(window, s(u"旅行"));
        QCOMPARE(ResultColumn(&window, 0), (QStringList{s(u"3"), s(u"2"), s(u"1")}));
        QCOMPARE(ResultColumn(&window, 1),
                 (QStringList{s(u"2024/05/03"), s(u"2024/05/01"), s(u"2023/01/01")}));
        QCOMPARE(ResultColumn(&window, 2), (QStringList{s(u"金"), s(u"水"), s(u"日")}));
        QCOMPARE(ResultColumn(&window, 6),
                 (QStringList{s(u"旅行の二日目"), s(u"旅行の初日"), s(u"初詣")}));
        QCOMPARE(lastMessage(fixture), travelSummary + s(u" から\nヒット数： 3"));
        // The area came up before the message, and 2002 with it.
        QCOMPARE(watch.shownAtMessage, QList<bool>{true});
        QVERIFY(FindControl<QPushButton>(&window, MainId::ToggleResults)->isEnabled());
        SaveScreenshotIfAsked(&window, QStringLiteral("main_with_results"));

        // Descending: the oldest day on top.
        searchWith(window, [](QWidget* dialog) {
            QTest::mouseClick(FindControl<QWidget>(dialog, SearchId::Descending), Qt::LeftButton);
            QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::WordSearch),
                              Qt::LeftButton);
        });
        QCOMPARE(ResultColumn(&window, 1),
                 (QStringList{s(u"2023/01/01"), s(u"2024/05/01"), s(u"2024/05/03")}));
    }

    // Sixty daily entries from 2025/01/01 against a limit of 50: the list keeps the 50 oldest, and
    // the top row is 2025/01/01 plus 49 days, which is 2025/02/19, numbered 50.
    void limitStopsTheListing()
    {
        MainWindowFixture fixture(today);
        for (int i = 0; i < 60; ++i)
            fixture.insert(MakeDateId(QDate(2025, 1, 1).addDays(i)), s(u"旅行"));
        CVelquistDlg& window = fixture.open();
        searchWords(window, s(u"旅行"), s(u"50"));
        QCOMPARE(ResultRowCount(&window), 50);
        QCOMPARE(ResultColumn(&window, 0).first(), s(u"50"));
        QCOMPARE(ResultColumn(&window, 1).first(), s(u"2025/02/19")); // the 50th oldest
        QCOMPARE(lastMessage(fixture),
                 travelSummary + s(u"\n検索ヒット数が、設定リミット [50] に達しました！\n"));
    }

    void searchWithoutHits()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"旅行"));
        CVelquistDlg& window = fixture.open();
        // Height before any search, used to show that a search without hits does not grow the
        // window.
        const int collapsed = window.frameGeometry().height();

        // At first the area stays hidden.
        searchWords(window, s(u"温泉"));
        const QString notFound = s(u"[ \"温泉\" ]\n[全ての語句を含む]\n全年全月\n[ タイトル / "
                                   u"本文 ]  から見つかりませんでした！");
        QCOMPARE(lastMessage(fixture), notFound);
        QVERIFY(!window.resultAreaShown());
        QVERIFY(ResultView(&window)->isHidden());
        QVERIFY(!FindControl<QPushButton>(&window, MainId::ToggleResults)->isEnabled());
        QCOMPARE(window.frameGeometry().height(), collapsed);

        // After a search with hits it stays up, empty.
        searchWords(window, s(u"旅行"));
        QCOMPARE(ResultRowCount(&window), 1);
        searchWords(window, s(u"温泉"));
        QCOMPARE(lastMessage(fixture), notFound);
        QVERIFY(window.resultAreaShown());
        QVERIFY(ResultView(&window)->isVisible());
        QCOMPARE(ResultRowCount(&window), 0);
    }

    // With no phrase, the date search covers every entry; the first message is a Yes/No question
    // answered Yes by the script, and the second is the hit summary.
    void dateSearchOverEverythingRunsAfterYes()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"一"));
        fixture.insert(s(u"2025/06/02"), s(u"二"));
        CVelquistDlg& window = fixture.open();
        fixture.messages.answerNext(MessageAnswer::Yes);
        searchWith(window, [](QWidget* dialog) {
            QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::DateSearch),
                              Qt::LeftButton);
        });
        QCOMPARE(fixture.messages.shown().size(), 2);
        QCOMPARE(fixture.messages.shown().first().icon, MessageIcon::Question);
        QCOMPARE(ResultColumn(&window, 1), (QStringList{s(u"2025/06/02"), s(u"2024/05/01")}));
        QCOMPARE(lastMessage(fixture),
                 s(u"[年月日から抽出]\n[ 全年 全月 全日 ] から\nヒット数： 2"));
    }

    void modeWithoutARadioButtonIsReported()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"旅行"));
        CVelquistDlg& window = fixture.open();
        searchWords(window, s(u"旅行"));
        QCOMPARE(ResultRowCount(&window), 1);

        SearchState state;
        state.wordMode = static_cast<WordMode>(7); // a hand-edited or damaged state file
        // The next search reads this file, so the unknown mode reaches the dialog.
        QVERIFY(SaveSearchState(fixture.home.dataFolder().searchCheckFile(), state));
        searchWords(window, s(u"旅行"));
        QCOMPARE(lastMessage(fixture), s(u"ラジオボタン指定なしエラー"));
        QCOMPARE(ResultRowCount(&window), 1); // the list is left as it was
    }

    void closingTheDialogChangesNothing()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"旅行"));
        CVelquistDlg& window = fixture.open();
        searchWords(window, s(u"旅行"));
        // Counted after the first search, so only messages caused by closing the dialog would
        // change it.
        const int messages = fixture.messages.shown().size();
        searchWith(window, [](QWidget* dialog) {
            QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::Close), Qt::LeftButton);
        });
        QCOMPARE(fixture.messages.shown().size(), messages);
        QCOMPARE(ResultRowCount(&window), 1);
    }

    // A diary that cannot be read is told as such, never as "nothing found", and the list keeps
    // what it showed.
    void missingDatabaseIsToldAndNotCreated()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"旅行"));
        CVelquistDlg& window = fixture.open();
        searchWords(window, s(u"旅行"));
        QCOMPARE(ResultRowCount(&window), 1);

        QVERIFY(QFile::remove(MainWindowFixture::databasePath()));
        // Cleared so that exactly the message from the failed search is left to check.
        fixture.messages.clear();
        searchWords(window, s(u"旅行"));
        QCOMPARE(fixture.messages.shown().size(), 1);
        const MessageRequest& told = fixture.messages.shown().first();
        QCOMPARE(told.text,
                 s(u"検索できませんでした。\nエラー番号： 14\n日記のデータベースがありません"));
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QCOMPARE(told.buttons, MessageButtons::Ok);
        QCOMPARE(ResultRowCount(&window), 1);
        // The search leaves no empty database file behind.
        QVERIFY(!QFile::exists(MainWindowFixture::databasePath()));
    }
};

QTEST_MAIN(SearchFromWindowTest)
#include "tst_search_from_window.moc"
