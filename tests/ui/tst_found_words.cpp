/*
 * Checks that the words of a word search are marked in the title and body of a day opened from the
 * result list, and that the marks go away again. Each test builds a diary with MainWindowFixture,
 * runs the search dialog through searchWords and opens a row with openRow. It then compares the
 * fields' marks() spans with the body's extra selections and with the pixels drawn. Marking only
 * changes what is shown: the stored bytes, the text and the unsaved flag stay as they were.
 */
#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "res/Template130.h"
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/StoredColumns.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CMyEditDiary.h"
#include "ui/dialogs/CMyEditDiaryBody.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// The fixture's clock. shownDay lies after it, which is why that day opens as Editable.
const QDate today(2026, 12, 16);
const QString shownDay = QStringLiteral("2026/12/20"); // a coming day: editable when shown

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

using Spans = QList<TextSpan>;

// Searches `phrase` in the fields whose boxes `ticked` leaves on (title and body by default).
void searchWords(CVelquistDlg& window, const QString& phrase,
                 std::function<void(QWidget*)> ticked = {})
{
    // Registered before the click on MainId::Search, because that click opens the dialog modally
    // and returns only after this callback has closed it.
    OnNextModalDialog([&](QWidget* dialog) {
        FindControl<QComboBox>(dialog, SearchId::Phrase)->setEditText(phrase);
        if (ticked)
            ticked(dialog);
        QTest::mouseClick(FindControl<QPushButton>(dialog, SearchId::WordSearch), Qt::LeftButton);
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->reject(); // a failing test still ends
    });
    QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Search), Qt::LeftButton);
}

// Enter on the list's row `row`, as a user opens it.
void openRow(CVelquistDlg& window, int row)
{
    QTreeView* view = ResultView(&window);
    // ClearAndSelect with Rows leaves this whole row as the only selection, so Return opens this
    // row and not an earlier one.
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Return);
}

CMyEditDiary* title(const QWidget* window)
{
    return FindControl<CMyEditDiary>(window, MainId::Title);
}

CMyEditDiaryBody* body(const QWidget* window)
{
    return FindControl<CMyEditDiaryBody>(window, MainId::Body);
}

// The pixels a widget draws in the found-word colour.
int markedPixels(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only exact matches of the colour count, so blended edge pixels are left out. The
            // tests only check for zero or more than zero.
            if (image.pixel(x, y) == qRgb(255, 230, 0))
                ++count;
        }
    }
    return count;
}

// The body's marks as its extra selections draw them.
Spans drawnBodyMarks(const CMyEditDiaryBody* field)
{
    Spans spans;
    // Each selection becomes a start and a length, the same form as marks(), so what is drawn can
    // be compared with what is held.
    for (const QTextEdit::ExtraSelection& selection : field->extraSelections())
        spans.append({selection.cursor.selectionStart(),
                      selection.cursor.selectionEnd() - selection.cursor.selectionStart()});
    return spans;
}

} // namespace

class FoundWordsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void openedDayShowsTheWordsUntilEdited()
    {
        MainWindowFixture fixture(today);
        // Only this day holds both words. "Kyoto" matches "kyoto" with case ignored, and the
        // full-width space in the phrase separates the two words.
        fixture.insert(shownDay, s(u"Kyoto と 旅行"), s(u"一日目\r\nkyoto 駅。\r\nKYOTO"));
        fixture.insert(s(u"2024/05/01"), s(u"別の日"), s(u"旅行")); // lacks one of the words
        // Read before the window opens, so that after saving only the weather the test can show
        // the title and body columns were not rewritten.
        const std::optional<QByteArray> storedTitle =
            StoredBytes(fixture.databasePath(), shownDay, QStringLiteral("Title"));
        const std::optional<QByteArray> storedBody =
            StoredBytes(fixture.databasePath(), shownDay, QStringLiteral("Diary"));
        CVelquistDlg& window = fixture.open();
        searchWords(window, s(u"kyoto　旅行"));
        QCOMPARE(ResultColumn(&window, 1), QStringList{shownDay});

        openRow(window, 0);
        QCOMPARE(window.day().dateId(), shownDay);
        // "Kyoto" takes 0 to 4, and "旅行" starts at 8 after " と ", giving {0, 5} and {8, 2}.
        QCOMPARE(title(&window)->marks(), (Spans{{0, 5}, {8, 2}}));
        // The body counts one character for each line break.
        QCOMPARE(body(&window)->marks(), (Spans{{4, 5}, {13, 5}}));
        QCOMPARE(drawnBodyMarks(body(&window)), body(&window)->marks());
        QVERIFY(markedPixels(title(&window)) > 0);
        QVERIFY(markedPixels(body(&window)->viewport()) > 0);
        SaveScreenshotIfAsked(&window, QStringLiteral("main_found_words"));
        // Marking changed nothing the day holds.
        QCOMPARE(title(&window)->text(), s(u"Kyoto と 旅行"));
        QCOMPARE(body(&window)->text(), s(u"一日目\r\nkyoto 駅。\r\nKYOTO"));
        QVERIFY(!window.HasUnsavedChanges());

        // The first keystroke anywhere takes the marks away; a save writes only that field.
        QCOMPARE(window.editMode(), EditMode::Editable);
        // The keystroke goes into the weather field, not a marked one, and it still clears the
        // marks of both fields.
        QTest::keyClicks(FindControl<QLineEdit>(&window, MainId::Weather), QStringLiteral("fine"));
        QCOMPARE(title(&window)->marks(), Spans{});
        QCOMPARE(body(&window)->marks(), Spans{});
        QVERIFY(body(&window)->extraSelections().isEmpty());
        QCOMPARE(markedPixels(title(&window)), 0);
        QCOMPARE(markedPixels(body(&window)->viewport()), 0);
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Save), Qt::LeftButton);
        QCOMPARE(fixture.stored(shownDay).weather, QStringLiteral("fine"));
        // Equal bytes show that the save wrote the weather without re-encoding the title or the
        // body.
        QCOMPARE(StoredBytes(fixture.databasePath(), shownDay, QStringLiteral("Title")),
                 storedTitle);
        QCOMPARE(StoredBytes(fixture.databasePath(), shownDay, QStringLiteral("Diary")),
                 storedBody);

        // Typing into a marked title itself: the keystroke lands as typed, the marks go.
        openRow(window, 0);
        QCOMPARE(title(&window)->marks(), (Spans{{0, 5}, {8, 2}}));
        title(&window)->setFocus();
        // The cursor goes to the end, so "!" follows "旅行", as the expected day text shows.
        title(&window)->end(false);
        QTest::keyClicks(title(&window), QStringLiteral("!"));
        QCOMPARE(title(&window)->marks(), Spans{});
        QCOMPARE(window.day().text(DayField::Title), s(u"Kyoto と 旅行!"));
        QCOMPARE(markedPixels(title(&window)), 0);
    }

    void anotherDayTakesTheMarksAway()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"旅行の初日"), s(u"旅行へ"));
        fixture.insert(s(u"2024/05/02"), s(u"旅行の二日目"), s(u"また旅行"));
        CVelquistDlg& window = fixture.open();
        searchWords(window, s(u"旅行"));
        openRow(window, 0);
        // Row 0 is the later of the two days. In "また旅行" the word starts at 2.
        QCOMPARE(window.day().dateId(), s(u"2024/05/02"));
        QCOMPARE(body(&window)->marks(), (Spans{{2, 2}}));

        // Another row of the list: its own words.
        openRow(window, 1);
        QCOMPARE(title(&window)->marks(), (Spans{{0, 2}}));
        QCOMPARE(body(&window)->marks(), (Spans{{0, 2}}));

        // A day picked on the calendar.
        FindControl<QCalendarWidget>(&window, MainId::Calendar)->setSelectedDate(QDate(2024, 5, 2));
        // The calendar picks a day that holds the words, yet nothing is marked, because it was not
        // opened from the word-search list.
        QCOMPARE(window.day().dateId(), s(u"2024/05/02"));
        QCOMPARE(title(&window)->marks(), Spans{});
        QCOMPARE(body(&window)->marks(), Spans{});
        QCOMPARE(markedPixels(title(&window)), 0);
    }

    void onlyTheSearchedFieldsOfAWordSearchAreMarked()
    {
        MainWindowFixture fixture(today);
        fixture.insert(s(u"2024/05/01"), s(u"旅行"), s(u"旅行"));
        CVelquistDlg& window = fixture.open();

        // Title only: the body was not searched.
        searchWords(window, s(u"旅行"), [](QWidget* dialog) {
            // Toggles the control whose id follows TitleCheck; the assertions below expect the
            // title to be the only field searched.
            FindControl<QAbstractButton>(dialog, SearchId::TitleCheck + 1)->click();
        });
        openRow(window, 0);
        QCOMPARE(title(&window)->marks(), (Spans{{0, 2}}));
        QCOMPARE(body(&window)->marks(), Spans{});

        // Years past lists days without words: nothing to mark.
        FindControl<QComboBox>(&window, MainId::YearsPastBox)->setCurrentText(s(u"全"));
        // The years-past list for the picked day finds the stored day that has the same month and
        // day.
        FindControl<QCalendarWidget>(&window, MainId::Calendar)->setSelectedDate(QDate(2026, 5, 1));
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::YearsPastButton),
                          Qt::LeftButton);
        QCOMPARE(ResultColumn(&window, 1), QStringList{s(u"2024/05/01")});
        openRow(window, 0);
        QCOMPARE(window.day().dateId(), s(u"2024/05/01"));
        // This list came from no words, so nothing is marked, even though both fields hold the
        // word searched for earlier.
        QCOMPARE(title(&window)->marks(), Spans{});
        QCOMPARE(body(&window)->marks(), Spans{});
    }
};

QTEST_MAIN(FoundWordsTest)
#include "tst_found_words.moc"
