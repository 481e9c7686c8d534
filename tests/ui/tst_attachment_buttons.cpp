/*
 * Exercises the main window's two attachment buttons. The open button's caption counts the visible
 * entries in the selected day's folder; the save button copies chosen files into that folder after
 * a yes/no question. Each test writes files under the application data folder before
 * MainWindowFixture opens the window, then drives the calendar and the buttons. ScriptedChoosers
 * supplies the chosen files and records dialog titles, filters and folder-open requests, and
 * fixture.messages records every message shown and scripts the next answer. The helpers build a
 * day's folder path, write and read files, and compare a recorded message's text, title and icon.
 */
#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/DialogBuilder.h"
#include "ui/FittingCaption.h"
#include "ui/JapaneseFonts.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Past days in these tests are derived from this day with addDays, so their folders differ only by
// date.
const QDate today(2026, 12, 16);
const QString baseCaption = QStringLiteral("ファイル表示");
// The leading newline puts the question on its own line after the quoted file names.
const QString askText = QStringLiteral("\n選択したファイルを保存しますか？");
const QString savedText = QStringLiteral("選択ファイルを保存しました。");
const QString copyFailed = QStringLiteral("コピーが失敗しました。");

QString dayFolder(QDate day)
{
    // The folder name is the date's zero-padded year, month and day joined by underscores, inside
    // the data folder.
    return AppDataFolder().item(day.toString(QStringLiteral("yyyy_MM_dd")));
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Parent folders are made first, so nested paths such as a day folder's subfolder can be
    // written in one call.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so a comparison fails with a visible
    // value rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void pick(QWidget* window, QDate date)
{
    // Changing the selected date makes the window show that day, which the tests rely on to
    // refresh the open button's caption.
    FindControl<QCalendarWidget>(window, MainId::Calendar)->setSelectedDate(date);
}

QPushButton* openButton(QWidget* window)
{
    return FindControl<QPushButton>(window, MainId::OpenFiles);
}

void pressSave(QWidget* window)
{
    QTest::mouseClick(FindControl<QPushButton>(window, MainId::SaveFiles), Qt::LeftButton);
}

// Buttons are not compared here; tests that care check shown.buttons on their own.
void compareMessage(const MessageRequest& shown, const QString& text, const QString& title,
                    MessageIcon icon)
{
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.icon, icon);
}

} // namespace

class AttachmentButtonsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void captionCountsWhatTheSelectedDayHolds()
    {
        MainWindowFixture fixture(today);
        const QDate hiddenOnly = today.addDays(-1);
        const QDate emptySubFolder = today.addDays(-2);
        // Of the four entries made in the day folder, a.jpg, memo and the photos folder count and
        // .hidden does not, giving the caption's 3; photos/deeper sits inside a counted folder and
        // adds nothing.
        writeFile(dayFolder(today) + QStringLiteral("/a.jpg"), "a");
        writeFile(dayFolder(today) + QStringLiteral("/memo"), "b");
        writeFile(dayFolder(today) + QStringLiteral("/.hidden"), "c");
        QVERIFY(QDir().mkpath(dayFolder(today) + QStringLiteral("/photos/deeper")));
        writeFile(dayFolder(hiddenOnly) + QStringLiteral("/.thumbnails"), "d");
        QVERIFY(QDir().mkpath(dayFolder(emptySubFolder) + QStringLiteral("/empty")));
        CVelquistDlg& window = fixture.open();

        // The template's "ファイルを開く" is replaced as soon as the first day is shown.
        QCOMPARE(openButton(&window)->text(), QStringLiteral("ファイル表示 (3)"));
        // With entries present the button is enabled.
        QVERIFY(openButton(&window)->isEnabled());
        SaveScreenshotIfAsked(&window, QStringLiteral("attachments_three"));

        // A folder holding only a hidden file shows the bare caption and disables the button, yet
        // the folder is left in place.
        pick(&window, hiddenOnly);
        QCOMPARE(openButton(&window)->text(), baseCaption);
        QVERIFY(!openButton(&window)->isEnabled());
        QVERIFY(QFileInfo(dayFolder(hiddenOnly)).isDir());

        // An empty subfolder is still one visible entry, so the caption reads (1).
        pick(&window, emptySubFolder);
        QCOMPARE(openButton(&window)->text(), QStringLiteral("ファイル表示 (1)"));
        QVERIFY(openButton(&window)->isEnabled());

        // Emptied from the file manager while another day was shown: gone at the next refresh.
        QVERIFY(QDir(dayFolder(emptySubFolder) + QStringLiteral("/empty")).removeRecursively());
        // Moving to another day and back forces a recount; the now-empty folder is removed, while
        // the window still reports that day's folder path and shows no message.
        pick(&window, today);
        pick(&window, emptySubFolder);
        QCOMPARE(openButton(&window)->text(), baseCaption);
        QVERIFY(!QFileInfo::exists(dayFolder(emptySubFolder)));
        QCOMPARE(window.GetDayFolderPath(), dayFolder(emptySubFolder));
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    // "ファイル表示 (N)" stays whole inside its button, clear of its frame, at every count: in a
    // smaller size of the face where the count is long.
    void captionFitsItsButtonAtEveryCount_data()
    {
        // Counts of one, three and four digits; the longest caption needs the smaller font.
        QTest::addColumn<int>("count");
        for (int count : {3, 100, 4000})
            QTest::addRow("%d", count) << count;
    }
    void captionFitsItsButtonAtEveryCount()
    {
        QFETCH(int, count);
        MainWindowFixture fixture(today);
        for (int i = 0; i < count; ++i)
            writeFile(dayFolder(today) + QStringLiteral("/%1.jpg").arg(i), "a");
        CVelquistDlg& window = fixture.open();
        QPushButton* button = openButton(&window);
        const QString caption = QStringLiteral("ファイル表示 (%1)").arg(count);
        QCOMPARE(button->text(), caption);
        // When no accessible name is set, the text is what a screen reader reads, so either must
        // hold the whole caption.
        QCOMPARE(button->accessibleName().isEmpty() ? button->text() : button->accessibleName(),
                 caption);
        // The margin on each side is the style's frame width plus 3 pixels; with a frame width of
        // 2 the text may use the button's width less 10.
        const int clear = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 3;
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        // The failure message gives text width, margin, button width and point size, so a
        // too-narrow case shows the font size it was tried at.
        QVERIFY2(textWidth + 2 * clear <= button->width(),
                 qPrintable(QStringLiteral("%1 + 2 × %2 > %3 at %4 pt")
                                .arg(textWidth)
                                .arg(clear)
                                .arg(button->width())
                                .arg(button->font().pointSizeF())));
        // A short count keeps the size of the window's other buttons.
        if (count < 10)
            QCOMPARE(button->font(), FindControl<QPushButton>(&window, MainId::SaveFiles)->font());
        // Screenshots are saved only when asked for, one per count.
        SaveScreenshotIfAsked(&window, QStringLiteral("attachments_%1").arg(count));
    }

    // A count too long even for the smaller size loses the middle of the caption on the button;
    // the tooltip and a screen reader still have all of it, and a short caption again takes them
    // back.
    void captionTooLongLosesItsMiddle()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        QPushButton* button = openButton(&window);
        // A 13-digit count, longer than even the smaller font can fit.
        const QString caption = QStringLiteral("ファイル表示 (1234567890123)");
        SetFittingCaption(button, caption);
        // U+2026 is the horizontal ellipsis standing in for the removed middle; the end of the
        // caption, with its last digits and bracket, stays.
        QVERIFY(button->text().contains(QChar(0x2026)));
        QVERIFY(button->text().endsWith(QStringLiteral("123)")));
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        QCOMPARE(button->toolTip(), caption);
        QCOMPARE(button->accessibleName(), caption);
        // The day folder is empty here, so the refresh sets the bare caption and clears the
        // tooltip and accessible name that SetFittingCaption had set.
        window.RefreshAttachmentButton();
        QCOMPARE(button->text(), baseCaption);
        QVERIFY(button->toolTip().isEmpty());
        QVERIFY(button->accessibleName().isEmpty());
    }

    void chosenFilesAreCopiedAfterConfirming()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        // The source files live in the fixture's temporary Documents folder, away from the data
        // folder.
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        writeFile(chosen + QStringLiteral("/写真 1.jpg"), "new picture");
        writeFile(chosen + QStringLiteral("/notes"), "notes");
        // A same-named file already in the day folder makes the caption (1) before saving and is
        // later overwritten.
        writeFile(dayFolder(today) + QStringLiteral("/写真 1.jpg"), "old picture");
        CVelquistDlg& window = fixture.open();
        QCOMPARE(openButton(&window)->text(), QStringLiteral("ファイル表示 (1)"));

        // Both files are handed back by the next file dialog in the order given, which is the
        // order of the names in the question.
        choosers.nextFiles.append(
            {chosen + QStringLiteral("/写真 1.jpg"), chosen + QStringLiteral("/notes")});
        fixture.messages.answerNext(MessageAnswer::Yes);
        pressSave(&window);

        QCOMPARE(choosers.fileDialogTitles, QStringList{QStringLiteral("ファイルの保存")});
        // Only the first recorded filter list is checked: all files first, images second.
        QCOMPARE(choosers.fileDialogFilters.first(),
                 (QStringList{QStringLiteral("全てのファイル(*)"),
                              QStringLiteral("画像ファイル(*.jpg *.bmp *.png *.gif)")}));
        const QList<MessageRequest> shown = fixture.messages.shown();
        QCOMPARE(shown.size(), 2);
        // Each name is quoted and followed by two spaces, then the question text.
        compareMessage(shown[0], QStringLiteral("\"写真 1.jpg\"  \"notes\"  ") + askText,
                       QStringLiteral("Velquist"), MessageIcon::Information);
        QCOMPARE(shown[0].buttons, MessageButtons::YesNo);
        compareMessage(shown[1], savedText, QStringLiteral("Velquist"), MessageIcon::Information);
        // The same-named file was replaced without a question.
        QCOMPARE(readFile(dayFolder(today) + QStringLiteral("/写真 1.jpg")), "new picture");
        // The replaced file holds the new content and notes was copied, so the recount gives (2).
        QCOMPARE(readFile(dayFolder(today) + QStringLiteral("/notes")), "notes");
        QCOMPARE(openButton(&window)->text(), QStringLiteral("ファイル表示 (2)"));
        QVERIFY(openButton(&window)->isEnabled());
    }

    // Unpacked from a Windows archive: a CP932 name, which Qt shows as "?\\?v?Z?V?[?g.txt".
    void aWindowsNameIsShownReadablyAndCopied()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        QVERIFY(QDir().mkpath(chosen));
        // A raw byte name that is not valid text in the current encoding; it is written through
        // POSIX open so that Qt does not re-encode it.
        const QByteArray name = "\x95\x5C\x8C\x76\x8E\x5A\x83\x56\x81\x5B\x83\x67.txt";
        const QByteArray path = QFile::encodeName(chosen) + '/' + name;
        // O_EXCL makes the create fail if the name already exists, so the file is sure to be new.
        const int out = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(out >= 0);
        QCOMPARE(write(out, "sheet", 5), 5);
        QCOMPARE(close(out), 0);
        CVelquistDlg& window = fixture.open();

        // decodeName turns the raw bytes into the QString a file dialog would hand back for this
        // file.
        choosers.nextFiles.append({chosen + QLatin1Char('/') + QFile::decodeName(name)});
        fixture.messages.answerNext(MessageAnswer::Yes);
        pressSave(&window);

        const QList<MessageRequest> shown = fixture.messages.shown();
        QCOMPARE(shown.size(), 2);
        // The question must show this readable form of the name rather than Qt's replacement
        // characters.
        QCOMPARE(shown[0].text, QStringLiteral("\"表計算シート.txt\"  ") + askText);
        compareMessage(shown[1], savedText, QStringLiteral("Velquist"), MessageIcon::Information);
        QCOMPARE(openButton(&window)->text(), QStringLiteral("ファイル表示 (1)"));
        struct stat copy;
        // lstat on the raw byte name shows the copy kept exactly those bytes in its name, and
        // st_size of 5 shows the content arrived.
        QCOMPARE(lstat((QFile::encodeName(dayFolder(today)) + '/' + name).constData(), &copy), 0);
        QCOMPARE(copy.st_size, 5);
    }

    void nothingIsCopiedUnlessConfirmedOnAnEditableDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<QStringList>("texts");
        // Three ways to end with no copy: No at the question, a cancelled file dialog and a past
        // day in read-only mode, refused with its own message before any dialog.
        QTest::newRow("No at the confirmation")
            << today << true << QStringList{QStringLiteral("\"a.txt\"  ") + askText};
        // No file is queued in this row, so the file dialog returns nothing, which acts as
        // cancelling it.
        QTest::newRow("file dialog cancelled") << today << false << QStringList{};
        QTest::newRow("past day, read-only")
            << today.addDays(-3) << true
            << QStringList{QStringLiteral(
                   "不可ラジオボタンが選択されてますので、\nファイルの保存は出来ません。")};
    }
    void nothingIsCopiedUnlessConfirmedOnAnEditableDay()
    {
        QFETCH(QDate, day);
        QFETCH(bool, chooseFile);
        QFETCH(QStringList, texts);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString file = fixture.home.documents() + QStringLiteral("/a.txt");
        writeFile(file, "a");
        CVelquistDlg& window = fixture.open();
        pick(&window, day);

        if (chooseFile)
            choosers.nextFiles.append(QStringList{file});
        // No is scripted in every row; rows that never ask leave the answer unused.
        fixture.messages.answerNext(MessageAnswer::No);
        pressSave(&window);

        QStringList shown;
        for (const MessageRequest& request : fixture.messages.shown()) {
            shown.append(request.text);
            QCOMPARE(request.title, QStringLiteral("Velquist"));
            QCOMPARE(request.icon, MessageIcon::Information);
        }
        QCOMPARE(shown, texts);
        // In each row the day folder is never created.
        QVERIFY(!QFileInfo::exists(dayFolder(day)));
        // The file dialog opens only on the editable day; on the past day the refusal comes first.
        QCOMPARE(choosers.fileDialogTitles.isEmpty(), day != today); // refused before asking
    }

    void pastDaySwitchedToEditingTakesFiles()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QDate past = today.addDays(-3);
        const QString file = fixture.home.documents() + QStringLiteral("/a.txt");
        writeFile(file, "a");
        CVelquistDlg& window = fixture.open();
        pick(&window, past);
        // Clicking the edit radio button makes the past day editable, so the same save that was
        // refused above now copies.
        QTest::mouseClick(FindControl<QRadioButton>(&window, MainId::EditRadio), Qt::LeftButton);

        choosers.nextFiles.append(QStringList{file});
        fixture.messages.answerNext(MessageAnswer::Yes);
        pressSave(&window);
        QCOMPARE(readFile(dayFolder(past) + QStringLiteral("/a.txt")), "a");
        QCOMPARE(fixture.messages.shown().last().text, savedText);
    }

    void aFailedCopyStopsTheRestAndLeavesTheCaption()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString chosen = fixture.home.documents() + QStringLiteral("/chosen");
        writeFile(chosen + QStringLiteral("/first.txt"), "1");
        writeFile(chosen + QStringLiteral("/third.txt"), "3");
        CVelquistDlg& window = fixture.open();

        // The second file disappeared between choosing and copying.
        choosers.nextFiles.append({chosen + QStringLiteral("/first.txt"),
                                   chosen + QStringLiteral("/second.txt"),
                                   chosen + QStringLiteral("/third.txt")});
        // second.txt was never written, so the copy stops at it: first.txt is copied, third.txt is
        // not tried, and the warning follows the question.
        fixture.messages.answerNext(MessageAnswer::Yes);
        pressSave(&window);

        QCOMPARE(fixture.messages.shown().size(), 2);
        compareMessage(fixture.messages.shown()[1], copyFailed, QStringLiteral("Error"),
                       MessageIcon::Warning);
        QCOMPARE(readFile(dayFolder(today) + QStringLiteral("/first.txt")), "1");
        QVERIFY(!QFileInfo::exists(dayFolder(today) + QStringLiteral("/third.txt")));
        // No recount runs after the failure, so the bare caption stays until
        // RefreshAttachmentButton returns 1 for first.txt.
        QCOMPARE(openButton(&window)->text(), baseCaption); // until the next refresh
        QCOMPARE(window.RefreshAttachmentButton(), 1);
    }

    void aFolderThatCannotBeMadeIsReported()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        const QString file = fixture.home.documents() + QStringLiteral("/a.txt");
        writeFile(file, "a");
        // A plain file where the day folder belongs makes creating the folder fail; it counts as
        // no folder, so the caption is bare.
        writeFile(dayFolder(today), "a file where the folder belongs");
        CVelquistDlg& window = fixture.open();
        QCOMPARE(openButton(&window)->text(), baseCaption);

        choosers.nextFiles.append(QStringList{file});
        fixture.messages.answerNext(MessageAnswer::Yes);
        pressSave(&window);
        QCOMPARE(fixture.messages.shown().size(), 2);
        compareMessage(fixture.messages.shown()[1],
                       QStringLiteral("フォルダ生成エラー\n保存に失敗しました。"),
                       QStringLiteral("Error"), MessageIcon::Warning);
        // The file standing in the folder's place is left untouched after the error.
        QCOMPARE(readFile(dayFolder(today)), "a file where the folder belongs");
    }

    void openingTheFolder_data()
    {
        QTest::addColumn<bool>("openSucceeds");
        QTest::newRow("opened") << true;
        QTest::newRow("no file manager") << false;
    }
    void openingTheFolder()
    {
        QFETCH(bool, openSucceeds);
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        // Scripts whether the request to open the folder reports success.
        choosers.openSucceeds = openSucceeds;
        writeFile(dayFolder(today) + QStringLiteral("/a.txt"), "a");
        CVelquistDlg& window = fixture.open();

        QTest::mouseClick(openButton(&window), Qt::LeftButton);
        // The day folder is passed on for opening whether or not the opening then succeeds.
        QCOMPARE(choosers.openedPaths, QStringList{dayFolder(today)});
        if (openSucceeds) {
            // A failed opening is reported later through the event loop, so pending events are
            // processed before checking that nothing was shown.
            QCoreApplication::processEvents(); // where a failed opening would be told
            QVERIFY(fixture.messages.shown().isEmpty());
        } else {
            // QTRY_COMPARE keeps processing events until the late failure message arrives or the
            // wait runs out.
            QTRY_COMPARE(fixture.messages.shown().size(), 1);
            compareMessage(fixture.messages.shown()[0],
                           QStringLiteral("オープン出来ませんでした。\n") + dayFolder(today),
                           QStringLiteral("表示失敗"), MessageIcon::Warning);
        }
    }

    void aFolderEmptiedBeforeOpeningIsRemovedNotOpened()
    {
        MainWindowFixture fixture(today);
        ScriptedChoosers choosers;
        writeFile(dayFolder(today) + QStringLiteral("/a.txt"), "a");
        CVelquistDlg& window = fixture.open();
        QVERIFY(openButton(&window)->isEnabled());

        // The folder is emptied after the caption was counted; OpenDayFolder checks again, removes
        // the empty folder, disables the button and requests no opening.
        QVERIFY(QFile::remove(dayFolder(today) + QStringLiteral("/a.txt")));
        window.OpenDayFolder();
        QVERIFY(choosers.openedPaths.isEmpty());
        QVERIFY(fixture.messages.shown().isEmpty());
        QVERIFY(!QFileInfo::exists(dayFolder(today)));
        QVERIFY(!openButton(&window)->isEnabled());
    }
};

QTEST_MAIN(AttachmentButtonsTest)
#include "tst_attachment_buttons.moc"
