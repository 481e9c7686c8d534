/*
 * Drives the search dialog through its controls and checks what it shows, what it hands back and
 * what it writes to the data folder. Each test slot gets a fresh test home, a clock fixed at
 * `today`, scripted message boxes and a diary over the data folder. init builds these and cleanup
 * drops them in reverse order. init also sets the start year in the profile to 2020, which is why
 * the year lists run from 2026 down to 2020. Small helpers find controls by template id, type a
 * phrase or click a button, and searchFor runs one whole word search the way the main window does.
 * The tests expect result 200 after an accepted word search, 201 after a date search and 0 after a
 * refusal, and they check the settings and history files to tell whether a search was committed.
 */
#include "common/AppFiles.h"
#include "res/Template130.h"
#include "store/Diary.h"
#include "store/DiaryPhraseHistory.h"
#include "store/SearchStateFile.h"
#include "support/FixedClock.h"
#include "support/FontFamily.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

namespace {

// Fixed day for the clock; its year, 2026, heads every year list and is the upper bound
// yearListsKeepToASaneRange checks against.
const QDate today(2026, 12, 16);
// Caption every question box must carry; shownMessage reports any other caption or icon in place
// of the text.
const QString question = QStringLiteral("Velquist");

// Turns a UTF-16 literal into a QString, so the Japanese control texts can be written inline.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Finds a combo box by its template id; the phrase, year, month and day boxes are all reached this
// way.
QComboBox* box(const QWidget* dialog, int id)
{
    return FindControl<QComboBox>(dialog, id);
}

// Sends a real mouse click to any button kind, push, radio or check, so the dialog's own click
// handlers run, including those that end the dialog.
void click(const QWidget* dialog, int id)
{
    QTest::mouseClick(FindControl<QAbstractButton>(dialog, id), Qt::LeftButton);
}

// Sets the phrase box's edit text directly, with no key events, before a search button is clicked.
void typePhrase(const QWidget* dialog, const QString& phrase)
{
    box(dialog, SearchId::Phrase)->setEditText(phrase);
}

// Collects the item texts of a combo box in order, so whole lists can be compared at once; an
// empty box gives an empty list.
QStringList itemsOf(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// The diary of the test's data folder, as the main window gives it to the dialog.
std::unique_ptr<Diary> g_diary;

// Gives the dialog the diary made in init; g_diary is null outside init and cleanup, so this must
// only be called from inside a test.
const Diary& appDiary()
{
    return *g_diary;
}

// The presence of the search-settings file is how the tests tell whether the dialog committed its
// settings.
bool stateFileExists()
{
    return QFile::exists(AppDataFolder().searchCheckFile());
}

// The presence of the phrase history file shows whether a search recorded its phrase.
bool historyFileExists()
{
    return QFile::exists(AppDataFolder().comboFile());
}

// Runs one dialog as the main window does, searching for `phrase` by words.
int searchFor(const QString& phrase)
{
    // The dialog is never shown or executed. Clicking the word-search button finishes it, and
    // result() reads the code it finished with, which is 200 for an accepted search in these
    // tests.
    CDlgSearch dialog(appDiary(), AppDataContext());
    typePhrase(&dialog, phrase);
    click(&dialog, SearchId::WordSearch);
    return dialog.result();
}

} // namespace

// Each slot runs on fresh fixtures from init; cleanup first checks that no modal widget is still
// open and then drops the fixtures.
class SearchDialogTest : public QObject
{
    Q_OBJECT
private:
    // Per-test home folder; init installs it before anything reads AppDataFolder or AppProfile.
    std::unique_ptr<TestHome> m_home;
    // Holds the dialog's idea of today at `today`, so the year lists are predictable.
    std::unique_ptr<FixedClock> m_clock;
    // Catches message boxes in place of showing them; tests read what was shown and script the
    // answer to the next question.
    std::unique_ptr<ScriptedMessages> m_messages;

    // Writes the start year into the profile's SETUP section. A QVERIFY failure here only returns
    // from this helper, so the calling test goes on and fails later.
    void setYear(const QString& year)
    {
        QVERIFY(AppProfile().writeString(QStringLiteral("SETUP"), QStringLiteral("year"), year));
    }

    // The one message shown since the last check, or an empty text when none or several were.
    QString shownMessage()
    {
        // The list is copied and then cleared at once, so the next check sees only messages shown
        // after this one.
        const QList<MessageRequest> shown = m_messages->shown();
        m_messages->clear();
        // No message gives a null string, which equals the null refusal of an accepted row. Two or
        // more messages give a count text that matches no expected message.
        if (shown.size() != 1)
            return shown.isEmpty() ? QString() : QStringLiteral("%1 messages").arg(shown.size());
        // A message with the wrong caption or icon comes back as a distinct text, so it cannot
        // pass on its body alone.
        if (shown.first().title != question || shown.first().icon != MessageIcon::Question)
            return QStringLiteral("wrong caption or icon");
        return shown.first().text;
    }

private slots:
    // Registered once for the whole run, before any dialog sets up its fonts.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void init()
    {
        // The home comes first, since the diary, the profile write and every dialog read from its
        // data folder.
        m_home = std::make_unique<TestHome>();
        m_home->install();
        m_clock = std::make_unique<FixedClock>(today);
        m_messages = std::make_unique<ScriptedMessages>();
        g_diary = std::make_unique<Diary>(AppDataFolder());
        // With today in 2026, the start year 2020 gives year lists of eight items: 全 followed by
        // the seven years 2026 down to 2020.
        setYear(QStringLiteral("2020"));
    }

    void cleanup()
    {
        // A dialog left modal would block the following tests, so this is checked before the
        // fixtures go; the diary is dropped before the home it was built over.
        QVERIFY(!QApplication::activeModalWidget());
        g_diary.reset();
        m_messages.reset();
        m_clock.reset();
        m_home.reset();
    }

    void controlsFollowTheTemplate()
    {
        CDlgSearch dialog(appDiary(), AppDataContext());
        QCOMPARE(dialog.windowTitle(), s(u"検索"));
        // Each template control that has both an id and a text must exist as a button with exactly
        // that text; controls lacking either are skipped.
        for (const ControlTemplate& control : Template130.controls) {
            if (control.id == NoControlId || !control.text)
                continue;
            auto* button = FindControl<QAbstractButton>(&dialog, control.id);
            QVERIFY2(button, qPrintable(ControlName(control.id)));
            QCOMPARE(button->text(), QString::fromUtf16(control.text));
        }
        // No push button may be default or auto-default, so Enter cannot start a search through a
        // default button.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            QVERIFY(!button->isDefault() && !button->autoDefault());
        const QLabel* limitLabel = nullptr;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == s(u"ヒット数リミット"))
                limitLabel = label;
        }
        QVERIFY(limitLabel);
        QVERIFY(limitLabel->alignment() & Qt::AlignRight);
        QCOMPARE(FindControl<QLineEdit>(&dialog, SearchId::HitLimit)->alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);

        // Tab order is template order, without the hit limit and the two order buttons.
        const int tabOrder[] = {SearchId::Phrase,           SearchId::AllWords,
                                SearchId::AnyWord,          SearchId::AllWordsWithFiles,
                                SearchId::AnyWordWithFiles, SearchId::TitleCheck,
                                SearchId::TitleCheck + 1,   SearchId::TitleCheck + 2,
                                SearchId::TitleCheck + 3,   SearchId::TitleCheck + 4,
                                SearchId::WordYear,         SearchId::WordMonth,
                                SearchId::WordSearch,       SearchId::ByDate,
                                SearchId::ByDateWithFiles,  SearchId::DateYear,
                                SearchId::DateMonth,        SearchId::DateDay,
                                SearchId::DateSearch,       SearchId::Close};
        QStringList chain;
        // Walks the focus chain from the phrase box, keeping only named, tab-focusable, direct
        // children of the dialog, so a combo box's inner line edit does not count twice. The
        // 200-step cap ends the walk if the chain loops without reaching all 20 names.
        QWidget* widget = FindControl<QWidget>(&dialog, SearchId::Phrase);
        for (int step = 0; step < 200 && chain.size() < static_cast<int>(std::size(tabOrder));
             ++step) {
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty() &&
                widget->parentWidget() == &dialog)
                chain.append(widget->objectName());
            widget = widget->nextInFocusChain();
        }
        QStringList expected;
        for (int id : tabOrder)
            expected.append(ControlName(id));
        QCOMPARE(chain, expected);
        // The three controls left out of the tab list take focus only by click, which is why they
        // drop out of the chain.
        for (int id : {SearchId::HitLimit, SearchId::Ascending, SearchId::Descending})
            QCOMPARE(FindControl<QWidget>(&dialog, id)->focusPolicy(), Qt::ClickFocus);

        // Three exclusive radio groups.
        click(&dialog, SearchId::AnyWordWithFiles);
        // One button is clicked in each group, and then its partners are checked to be off. This
        // shows that the groups are separate: choosing a date mode does not clear the word mode.
        click(&dialog, SearchId::ByDateWithFiles);
        click(&dialog, SearchId::Descending);
        for (int id : {SearchId::AnyWordWithFiles, SearchId::ByDateWithFiles, SearchId::Descending})
            QVERIFY(FindControl<QRadioButton>(&dialog, id)->isChecked());
        for (int id : {SearchId::AllWords, SearchId::ByDate, SearchId::Ascending})
            QVERIFY(!FindControl<QRadioButton>(&dialog, id)->isChecked());

        // The date boxes in MS Gothic (IPAGothic here) at 13 points.
        const int pixels = static_cast<int>(std::lround(13 * dialog.logicalDpiY() / 72.0));
        for (int id : {SearchId::WordYear, SearchId::WordMonth, SearchId::DateYear,
                       SearchId::DateMonth, SearchId::DateDay}) {
            QCOMPARE(box(&dialog, id)->font().pixelSize(), pixels);
            QCOMPARE(ResolvedFamily(box(&dialog, id)->font(), s(u"IPAGothic")), s(u"IPAGothic"));
        }
        // Exact palette colours are compared, so any change to the dialog's colours shows up here.
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(230, 250, 200));
        QCOMPARE(limitLabel->palette().color(QPalette::WindowText), QColor(0, 0, 80));

        // The frames go round both sections.
        dialog.show();
        const QImage shot = dialog.grab().toImage();
        const QRect phrase = FindControl<QWidget>(&dialog, SearchId::Phrase)->geometry();
        const QRect dateButton = FindControl<QWidget>(&dialog, SearchId::DateSearch)->geometry();
        // Scans straight up from a point just above a control, looking for a single pixel in the
        // frame colour; finding one anywhere above means a frame line runs over that control.
        const auto frameAbove = [&](QPoint below) {
            for (int y = below.y(); y >= 0; --y) {
                if (shot.pixelColor(below.x(), y) == QColor(150, 150, 0))
                    return true;
            }
            return false;
        };
        QVERIFY(frameAbove(QPoint(phrase.center().x(), phrase.top() - 1)));
        QVERIFY(frameAbove(QPoint(dateButton.center().x(), dateButton.top() - 1)));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("search_dialog"));
    }

    // The headings sit on their frames' top lines like group box captions: no frame pixel
    // behind their text, the line on both sides of it.
    void headingsBreakTheFrameLine_data()
    {
        // Runs at two device pixel ratios. At ratio 2 each logical pixel becomes two image pixels,
        // and the gap must still clear the text.
        QTest::addColumn<qreal>("scale");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("200%") << 2.0;
    }
    void headingsBreakTheFrameLine()
    {
        QFETCH(qreal, scale);
        CDlgSearch dialog(appDiary(), AppDataContext());
        dialog.show();
        // The image is sized in device pixels with the matching ratio, so render draws at that
        // scale; logical rectangles must be multiplied by the scale before pixels are read.
        QImage shot(dialog.size() * scale, QImage::Format_RGB32);
        shot.setDevicePixelRatio(scale);
        dialog.render(&shot);
        const QColor frame(150, 150, 0);
        const auto framePixelsIn = [&](const QRect& area) {
            int found = 0;
            // Logical to device pixels: at scale 2, a 10x4 area at (3,5) becomes 20x8 at (6,10).
            const QRect pixels(area.topLeft() * scale, area.size() * scale);
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    found += shot.pixelColor(x, y) == frame ? 1 : 0;
            }
            return found;
        };

        int headings = 0;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // Only labels containing the section heading marker count, and the test expects
            // exactly two of them.
            if (!label->text().contains(s(u"■語句")))
                continue;
            ++headings;
            // headingTextRect is the dialog's own idea of where the text sits; it must be at least
            // as wide as the text's advance, or the gap could clip the text.
            const QRect text = CDlgSearch::headingTextRect(label);
            QVERIFY(text.width() >= label->fontMetrics().horizontalAdvance(label->text()));
            QCOMPARE(framePixelsIn(text), 0);
            // Two strips, each 3 pixels wide, start 6 pixels outside the ends of the text. For
            // text spanning x 40..99 they cover 34..36 and 105..107, and each must hold some frame
            // colour, so the line resumes close to the text on both sides.
            const int left = text.left() - 6;
            const int right = text.right() + 6;
            QVERIFY(framePixelsIn(QRect(left, text.top(), 3, text.height())) > 0);
            QVERIFY(framePixelsIn(QRect(right, text.top(), 3, text.height())) > 0);
        }
        QCOMPARE(headings, 2);
        if (scale == 1.0)
            SaveScreenshotIfAsked(&dialog, QStringLiteral("search_dialog_headings"));
    }

    void firstUseStartsFromTheStartValues()
    {
        // With no state or history file yet, the dialog shows its start values and writes nothing
        // merely by being built.
        CDlgSearch dialog(appDiary(), AppDataContext());
        QVERIFY(FindControl<QRadioButton>(&dialog, SearchId::AllWords)->isChecked());
        QVERIFY(FindControl<QRadioButton>(&dialog, SearchId::ByDate)->isChecked());
        QVERIFY(FindControl<QRadioButton>(&dialog, SearchId::Ascending)->isChecked());
        // Only the first two of the five field check boxes start ticked.
        const bool ticked[] = {true, true, false, false, false};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(FindControl<QCheckBox>(&dialog, SearchId::TitleCheck + i)->isChecked(),
                     ticked[i]);
        QCOMPARE(FindControl<QLineEdit>(&dialog, SearchId::HitLimit)->text(), s(u"100"));
        QCOMPARE(box(&dialog, SearchId::Phrase)->count(), 0);
        QCOMPARE(box(&dialog, SearchId::Phrase)->currentText(), QString());
        for (int id : {SearchId::WordYear, SearchId::WordMonth, SearchId::DateYear,
                       SearchId::DateMonth, SearchId::DateDay})
            QCOMPARE(box(&dialog, id)->currentText(), s(u"全"));
        // 全 comes first, then the years newest first, from today's year down to the start year
        // 2020.
        QCOMPARE(itemsOf(box(&dialog, SearchId::WordYear)),
                 (QStringList{s(u"全"), s(u"2026"), s(u"2025"), s(u"2024"), s(u"2023"), s(u"2022"),
                              s(u"2021"), s(u"2020")}));
        QCOMPARE(itemsOf(box(&dialog, SearchId::DateYear)),
                 itemsOf(box(&dialog, SearchId::WordYear)));
        const QStringList months = itemsOf(box(&dialog, SearchId::WordMonth));
        // 全 plus twelve two-digit months, and for days 全 plus 31, so the item at index n is the
        // number n written with two digits.
        QCOMPARE(months.size(), 13);
        QCOMPARE(months[1], s(u"01"));
        QCOMPARE(months[12], s(u"12"));
        QCOMPARE(itemsOf(box(&dialog, SearchId::DateMonth)), months);
        const QStringList days = itemsOf(box(&dialog, SearchId::DateDay));
        QCOMPARE(days.size(), 32);
        QCOMPARE(days[9], s(u"09"));
        QCOMPARE(days[31], s(u"31"));
        QVERIFY(!stateFileExists());
        QVERIFY(!historyFileExists());
    }

    // A first year that breaks the start-year rule offers this year alone.
    void yearListsKeepToASaneRange_data()
    {
        QTest::addColumn<QString>("stored"); // null: no key at all
        QTest::addColumn<QString>("oldest");
        // Each row gives the stored profile value and the oldest year the list should reach.
        // Values below 1000, after this year, missing, or out of int range all fall back to this
        // year alone.
        QTest::newRow("valid") << s(u"2011") << s(u"2011");
        QTest::newRow("with text after it") << s(u"2024年") << s(u"2024");
        QTest::newRow("this year") << s(u"2026") << s(u"2026");
        QTest::newRow("missing") << QString() << s(u"2026");
        QTest::newRow("zero") << s(u"0") << s(u"2026");
        QTest::newRow("below 1000") << s(u"999") << s(u"2026");
        QTest::newRow("after this year") << s(u"2027") << s(u"2026");
        QTest::newRow("ten digits") << s(u"2147483647") << s(u"2026");
        QTest::newRow("negative ten digits") << s(u"-9999999999") << s(u"2026");
    }
    void yearListsKeepToASaneRange()
    {
        QFETCH(QString, stored);
        QFETCH(QString, oldest);
        // A null row deletes the settings file, so the key is truly absent and not merely empty.
        if (stored.isNull())
            QVERIFY(QFile::remove(AppDataFolder().settingsFile()));
        else
            setYear(stored);
        CDlgSearch dialog(appDiary(), AppDataContext());
        const QStringList years = itemsOf(box(&dialog, SearchId::WordYear));
        // The list length is 全 plus every year from 2026 down to the oldest: for 2011 that is 1 +
        // 16 = 17 items, and for a fallback to 2026 just 2.
        QCOMPARE(years.size(), 2026 - oldest.toInt() + 2);
        QCOMPARE(years[1], s(u"2026"));
        QCOMPARE(years.last(), oldest);
    }

    void hitLimitMustBeANumberOfAtLeast50_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QString notNumeric = s(u"ヒット数リミットの指定は、数値を設定して下さい。");
        // The too-small text ends with a newline and the not-numeric text does not, so each row
        // must match its own message exactly.
        const QString tooSmall = s(u"ヒット数リミットの指定は、50以上に設定して下さい。\n");
        QTest::newRow("49") << s(u"49") << tooSmall;
        QTest::newRow("-5") << s(u"-5") << tooSmall;
        QTest::newRow("abc") << s(u"abc") << notNumeric;
        QTest::newRow("empty") << QString() << notNumeric;
        QTest::newRow("1.2.3") << s(u"1.2.3") << notNumeric;
        // 0050 and 50.5 pass, and the accepted text is stored and handed on exactly as typed,
        // without being normalised.
        QTest::newRow("50") << s(u"50") << QString();
        QTest::newRow("0050") << s(u"0050") << QString();
        QTest::newRow("50.5") << s(u"50.5") << QString();
    }
    void hitLimitMustBeANumberOfAtLeast50()
    {
        QFETCH(QString, limit);
        QFETCH(QString, refusal);
        // Both kinds go through the same limit check. A phrase and a day are set so that neither
        // kind is refused for some other reason first.
        for (const SearchKind kind : {SearchKind::Word, SearchKind::Date}) {
            CDlgSearch dialog(appDiary(), AppDataContext());
            typePhrase(&dialog, s(u"旅行"));
            box(&dialog, SearchId::DateDay)->setCurrentIndex(5);
            FindControl<QLineEdit>(&dialog, SearchId::HitLimit)->setText(limit);
            QCOMPARE(dialog.ValidateSearch(kind), refusal.isEmpty());
            QCOMPARE(shownMessage(), refusal);
            // The settings are kept once the limit passes, for either kind of search.
            QCOMPARE(stateFileExists(), refusal.isEmpty());
            if (refusal.isEmpty()) {
                QCOMPARE(LoadSearchState(AppDataFolder().searchCheckFile()).hitLimit, limit);
                QCOMPARE(dialog.request().hitLimit, limit);
            }
        }
    }

    void noWordsGetTheSelectedModesMessage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("heading");
        // Ids are cast to int because the data column is typed int.
        QTest::newRow("all words") << int(SearchId::AllWords) << s(u"[全ての語句を含む]");
        QTest::newRow("any word") << int(SearchId::AnyWord) << s(u"[いずれかの語句を含む]");
        QTest::newRow("all words with files")
            << int(SearchId::AllWordsWithFiles)
            << s(u"[全ての語句を含み、ファイルデータがある日記を抽出]");
        QTest::newRow("any word with files")
            << int(SearchId::AnyWordWithFiles)
            << s(u"[いずれかの語句を含み、ファイルデータがある日記を抽出]");
    }
    void noWordsGetTheSelectedModesMessage()
    {
        QFETCH(int, mode);
        QFETCH(QString, heading);
        CDlgSearch dialog(appDiary(), AppDataContext());
        click(&dialog, mode);
        // Only ASCII spaces and an ideographic space (U+3000), so the phrase has no words once
        // both count as separators.
        typePhrase(&dialog, s(u" \u3000  "));
        click(&dialog, SearchId::WordSearch);
        // The message names the selected mode in brackets before the fixed text, so each mode gets
        // its own heading.
        QCOMPARE(shownMessage(), heading + s(u" から\n検索語句がありません！"));
        QCOMPARE(dialog.result(), 0);
        // The settings are written even though the search is refused for lacking words, while the
        // phrase history stays unwritten.
        QVERIFY(stateFileExists());
        QVERIFY(!historyFileExists());
    }

    void wordSearchNeedsATickedField()
    {
        CDlgSearch dialog(appDiary(), AppDataContext());
        typePhrase(&dialog, s(u"旅行"));
        // TitleCheck and TitleCheck+1 start ticked, so clicking both leaves none of the five
        // fields ticked.
        click(&dialog, SearchId::TitleCheck);
        click(&dialog, SearchId::TitleCheck + 1);
        QVERIFY(!dialog.ValidateSearch(SearchKind::Word));
        QCOMPARE(shownMessage(), s(u"検索するフィールドが、選択チェックされていません。"));
        // Ticking only the fifth field is enough, and fieldChecks then records 0,0,0,0,1.
        click(&dialog, SearchId::TitleCheck + 4);
        QVERIFY(dialog.ValidateSearch(SearchKind::Word));
        QCOMPARE(dialog.request().fieldChecks, (FieldChecks{0, 0, 0, 0, 1}));
        QCOMPARE(dialog.request().words, (QStringList{s(u"旅行")}));
    }

    void acceptedWordSearchHandsBackTheRequest()
    {
        CDlgSearch dialog(appDiary(), AppDataContext());
        // The phrase mixes an ideographic space and an ASCII space; the words come back split on
        // both, in order, with the repeat kept.
        typePhrase(&dialog, s(u"旅行\u3000温泉 旅行"));
        click(&dialog, SearchId::AnyWordWithFiles);
        click(&dialog, SearchId::TitleCheck + 2);
        click(&dialog, SearchId::Descending);
        box(&dialog, SearchId::WordYear)->setCurrentIndex(3);  // 2024
        box(&dialog, SearchId::WordMonth)->setCurrentIndex(5); // 05
        click(&dialog, SearchId::WordSearch);
        QCOMPARE(dialog.result(), 200);
        QVERIFY(m_messages->shown().isEmpty());
        const SearchRequest request = dialog.request();
        QCOMPARE(request.kind, SearchKind::Word);
        QCOMPARE(request.wordMode, WordMode::AnyWordWithFiles);
        QCOMPARE(request.words, (QStringList{s(u"旅行"), s(u"温泉"), s(u"旅行")}));
        QCOMPARE(request.wordYear, s(u"2024"));
        QCOMPARE(request.wordMonth, s(u"05"));
        // Clicking TitleCheck+2 adds it to the two start ticks, giving 1,1,1,0,0.
        QCOMPARE(request.fieldChecks, (FieldChecks{1, 1, 1, 0, 0}));
        QCOMPARE(request.descending, true);

        // The next dialog shows the same settings and the phrase on top of the history.
        CDlgSearch next(appDiary(), AppDataContext());
        QVERIFY(FindControl<QRadioButton>(&next, SearchId::AnyWordWithFiles)->isChecked());
        QVERIFY(FindControl<QRadioButton>(&next, SearchId::Descending)->isChecked());
        QVERIFY(FindControl<QCheckBox>(&next, SearchId::TitleCheck + 2)->isChecked());
        QCOMPARE(box(&next, SearchId::WordYear)->currentText(), s(u"2024"));
        QCOMPARE(box(&next, SearchId::WordMonth)->currentText(), s(u"05"));
        // The phrase comes back exactly as typed, ideographic space included, and not as the split
        // words.
        QCOMPARE(box(&next, SearchId::Phrase)->currentText(), s(u"旅行\u3000温泉 旅行"));
        next.show();
        SaveScreenshotIfAsked(&next, QStringLiteral("search_dialog_restored"));
    }

    void historyKeepsTheNewestWithoutRepeats()
    {
        QCOMPARE(searchFor(s(u"a")), 200);
        QCOMPARE(searchFor(s(u"b")), 200);
        QCOMPARE(searchFor(s(u"a")), 200);
        // Searching a again moves it to the front in place of adding a second copy, so a, b, a
        // leaves a, b.
        QCOMPARE(LoadPhraseHistory(appDiary()), (QStringList{s(u"a"), s(u"b")}));
        CDlgSearch dialog(appDiary(), AppDataContext());
        QCOMPARE(itemsOf(box(&dialog, SearchId::Phrase)), (QStringList{s(u"a"), s(u"b")}));
        // The newest phrase is also shown as the current text.
        QCOMPARE(box(&dialog, SearchId::Phrase)->currentText(), s(u"a"));
    }

    void storedPositionPastTheEndSelectsNothing()
    {
        SearchState state;
        // The five selections are in box order: word year, word month, date year, date month, date
        // day. Here 99 and 40 are past the ends of their lists, and 8 is one past the last of the
        // eight year items.
        state.selections = {99, 2, 8, -1, 40};
        QVERIFY(SaveSearchState(AppDataFolder().searchCheckFile(), state));
        CDlgSearch dialog(appDiary(), AppDataContext());
        QCOMPARE(box(&dialog, SearchId::WordYear)->currentIndex(), -1);
        QCOMPARE(box(&dialog, SearchId::WordYear)->currentText(), QString());
        QCOMPARE(box(&dialog, SearchId::WordMonth)->currentText(), s(u"02"));
        QCOMPARE(box(&dialog, SearchId::DateYear)->currentIndex(), -1);
        QCOMPARE(box(&dialog, SearchId::DateMonth)->currentIndex(), -1);
        QCOMPARE(box(&dialog, SearchId::DateDay)->currentIndex(), -1);

        typePhrase(&dialog, s(u"旅行"));
        click(&dialog, SearchId::WordSearch);
        QCOMPARE(dialog.result(), 200);
        // A year box with no selection is handed on as an empty string. The saved state then
        // stores -1 for every box without a selection, and only the word month's index 2 survives.
        QCOMPARE(dialog.request().wordYear, QString());
        QCOMPARE(LoadSearchState(AppDataFolder().searchCheckFile()).selections,
                 (std::array<qint32, 5>{-1, 2, -1, -1, -1}));
    }

    void dateSearchOverEverythingAsksFirst_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("by date") << int(SearchId::ByDate)
                                 << s(u"全ての記録データを抽出します、\nよろしいですか？");
        QTest::newRow("with files")
            << int(SearchId::ByDateWithFiles)
            << s(u"ファイルデータがある日記を、全て抽出します、\nよろしいですか？");
    }
    void dateSearchOverEverythingAsksFirst()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        CDlgSearch dialog(appDiary(), AppDataContext());
        click(&dialog, mode);
        // The scripted No answers the confirmation, so the search is dropped with result 0.
        m_messages->answerNext(MessageAnswer::No);
        click(&dialog, SearchId::DateSearch);
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().buttons, MessageButtons::YesNo);
        QCOMPARE(shownMessage(), text);

        // The same dialog is asked again after the No; this time a Yes finishes it as a date
        // search with 201.
        m_messages->answerNext(MessageAnswer::Yes);
        click(&dialog, SearchId::DateSearch);
        QCOMPARE(shownMessage(), text);
        QCOMPARE(dialog.result(), 201);
        QCOMPARE(dialog.request().kind, SearchKind::Date);
        // The year goes into the request as the 全 text itself, not as an empty string.
        QCOMPARE(dialog.request().dateYear, s(u"全"));

        // With only the day chosen it does not ask.
        CDlgSearch dayOnly(appDiary(), AppDataContext());
        // Index 5 of the day list is the text 05, since 全 sits at index 0.
        box(&dayOnly, SearchId::DateDay)->setCurrentIndex(5);
        click(&dayOnly, SearchId::DateSearch);
        QCOMPARE(dayOnly.result(), 201);
        QVERIFY(m_messages->shown().isEmpty());
        QCOMPARE(dayOnly.request().dateDay, s(u"05"));
        QVERIFY(!historyFileExists()); // the phrase plays no part
    }

    void closingWithoutASearchWritesNothing_data()
    {
        // A key above 0 is a key to press on the focus control, 0 means clicking that control, and
        // -1 means closing the window.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focus");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(SearchId::Phrase);
        QTest::newRow("Enter in the phrase box") << int(Qt::Key_Return) << int(SearchId::Phrase);
        QTest::newRow("Enter on a check box")
            << int(Qt::Key_Enter) << int(SearchId::TitleCheck + 2);
        QTest::newRow("Enter in the hit limit") << int(Qt::Key_Return) << int(SearchId::HitLimit);
        QTest::newRow("閉じる") << 0 << int(SearchId::Close);
        QTest::newRow("close box") << -1 << int(SearchId::Phrase);
    }
    void closingWithoutASearchWritesNothing()
    {
        QFETCH(int, key);
        QFETCH(int, focus);
        // exec blocks the test until the dialog ends, so everything the user does happens inside
        // this handler.
        OnNextModalDialog([key, focus](QWidget* dialog) {
            typePhrase(dialog, s(u"旅行"));
            QWidget* target = FindControl<QWidget>(dialog, focus);
            target->setFocus();
            if (auto* box = qobject_cast<QComboBox*>(target); box && box->lineEdit())
                target = box->lineEdit(); // where the phrase box takes its keys
            if (key > 0)
                QTest::keyClick(target, Qt::Key(key));
            else if (key == 0)
                click(dialog, focus);
            else
                dialog->close();
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->done(999); // a failing test still ends
        });
        CDlgSearch dialog(appDiary(), AppDataContext());
        const int result = dialog.exec();
        // Any ending other than a search or the handler's fallback passes; no files and no
        // messages then show that nothing was committed.
        QVERIFY(result != 200 && result != 201 && result != 999);
        QVERIFY(!stateFileExists());
        QVERIFY(!historyFileExists());
        QVERIFY(m_messages->shown().isEmpty());
    }

    void enterOnASearchButtonPressesIt()
    {
        OnNextModalDialog([](QWidget* dialog) {
            typePhrase(dialog, s(u"旅行"));
            // Return sent to the word-search button must press it even though no button is a
            // default, so exec returns 200 and the phrase history is written.
            QTest::keyClick(FindControl<QWidget>(dialog, SearchId::WordSearch), Qt::Key_Return);
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->done(999);
        });
        CDlgSearch dialog(appDiary(), AppDataContext());
        QCOMPARE(dialog.exec(), 200);
        QVERIFY(historyFileExists());
    }

    void unwritableStateFilesAreReportedAndTheSearchGoesOn()
    {
        QVERIFY(QDir().mkpath(AppDataFolder().searchCheckFile())); // a folder in the way
        QVERIFY(QDir().mkpath(AppDataFolder().comboFile()));
        CDlgSearch dialog(appDiary(), AppDataContext());
        typePhrase(&dialog, s(u"旅行"));
        // Both saves fail. Each failure gets its own exclamation message, settings first and then
        // history, yet the search still ends with 200.
        click(&dialog, SearchId::WordSearch);
        QCOMPARE(dialog.result(), 200);
        QCOMPARE(m_messages->shown().size(), 2);
        for (const MessageRequest& shown : m_messages->shown())
            QCOMPARE(shown.icon, MessageIcon::Exclamation);
        QVERIFY(m_messages->shown()[0].text.startsWith(s(u"検索の設定を保存できませんでした。")));
        QVERIFY(
            m_messages->shown()[1].text.startsWith(s(u"検索語句の履歴を保存できませんでした。")));
    }
};

// QTEST_MAIN builds a QApplication here, since QApplication is included and the dialogs need
// widgets, and then runs every slot.
QTEST_MAIN(SearchDialogTest)
#include "tst_search_dialog.moc"
