/*
 * Exercises the settings dialog CDlgSetIni: how it loads the stored settings file into its
 * controls, checks its inputs when saved, writes every key back in a fixed order, and what it
 * tells the user through the scripted message presenter. Each test builds a Fixture (fixed clock,
 * scripted messages and choosers, a fresh data folder), optionally writes a settings file with
 * store before constructing the dialog, then works the controls and calls save. save watches
 * QDialog::finished to tell an accepted dialog from one that stayed open. Results are read back
 * either byte for byte with stored, when the exact file layout matters, or per key with key, when
 * only the value does.
 */
#include "common/AppFiles.h"
#include "common/PasswordVerifier.h"
#include "res/Template135.h"
#include "store/Diary.h"
#include "support/FixedClock.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgSetIni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// Shown after a successful save; it ends with an ideographic space, which every comparison must
// include.
const QString savedText = QStringLiteral("設定を保存致しました。\u3000");
// Shown before savedText when a font setting changed.
const QString restartText = QStringLiteral(
    "設定が記憶されました、\n設定を反映させるには、一旦ソフトを閉じる必要があります。\n");
// Error text for a start year the dialog refuses; it comes with the caption "ERROR".
const QString yearText = QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。");

// Everything a first save writes when only the year was given, in file order.
const QByteArray firstSaveFile = "[SETUP]\n"
                                 "year=2020\n"
                                 "word=\n"
                                 "app1=\n"
                                 "app2=\n"
                                 "app3=\n"
                                 "app4=\n"
                                 "app5=\n"
                                 "schedule_on=0-0\n"
                                 "schedule_day=7\n"
                                 "backup_remind_day=30\n"
                                 "[FONT]\n"
                                 "face=ＭＳ Ｐゴシック\n"
                                 "size=11\n"
                                 "fontcolor=0\n"
                                 "color=13163720\n";

// A stored settings file with something in every key.
const QByteArray fullFile = "[SETUP]\n"
                            "year=2020\n"
                            "word=\n"
                            "app1=/home/a/one.txt\n"
                            "app2=\n"
                            "app3=/home/a/folder\n"
                            "app4=\n"
                            "app5=\n"
                            "schedule_on=1-1\n"
                            "schedule_day=5\n"
                            "backup_remind_day=45\n"
                            "[FONT]\n"
                            "face=ＭＳ 明朝\n"
                            "size=13\n"
                            "fontcolor=255\n"
                            "color=16777215\n";

// Builds a QColor from a ColorRef's components so that palette colours can be compared with a
// chosen ColorRef.
QColor toQColor(ColorRef color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// One dialog's surroundings: a fixed day, scripted messages and choosers, a fresh data folder.
struct Fixture
{
    FixedClock clock{QDate(2026, 12, 16)};
    ScriptedMessages messages;
    ScriptedChoosers choosers;
    TestHome home;
    Diary diary{home.dataFolder()};

    Fixture() { home.install(); }

    // A failing QVERIFY here returns from store alone, not from the calling test, which then goes
    // on without the file.
    void store(const QByteArray& text) const
    {
        QFile file(home.dataFolder().settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives an empty array when there is no file, which lets tests compare against the absence of
    // a file as well.
    QByteArray stored() const
    {
        QFile file(home.dataFolder().settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads through AppProfile, so the result does not depend on spacing or key order in the file.
    QString key(const QString& section, const QString& name) const
    {
        return AppProfile().getString(section, name);
    }
    // Texts of every message shown so far, in the order shown.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& shown : messages.shown())
            texts.append(shown.text);
        return texts;
    }
};

QLineEdit* edit(const CDlgSetIni& dialog, int id)
{
    return FindControl<QLineEdit>(&dialog, id);
}

// Clicks the button directly, so the dialog need not be shown or have focus.
void click(const CDlgSetIni& dialog, int id)
{
    FindControl<QPushButton>(&dialog, id)->click();
}

// Presses "保存"; true when the dialog ended accepted, false when it stayed open.
bool save(CDlgSetIni& dialog)
{
    // The spy must exist before the click: a dialog that stays open emits nothing, and one that
    // closes emits finished once, with the result code as its first argument.
    QSignalSpy finished(&dialog, &QDialog::finished);
    click(dialog, SettingsId::Save);
    if (finished.isEmpty())
        return false;
    return finished.first().first().toInt() == QDialog::Accepted;
}

} // namespace

class SettingsDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void opensWithTheStoredValues()
    {
        Fixture f;
        f.store(fullFile);
        SetAppSafetyRoot(QStringLiteral("/home/a/.local/share/Velquist/safety"));
        // Resets the safety root when the test ends, so later tests start without one;
        // opensWithDefaultsWhenThereIsNoFile expects an empty safety label.
        const auto noCopiesAfterwards = qScopeGuard([] { SetAppSafetyRoot(QString()); });
        CDlgSetIni dialog(f.diary, AppDataContext());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("設定"));
        QCOMPARE(edit(dialog, SettingsId::StartYear)->text(), QStringLiteral("2020"));
        QCOMPARE(edit(dialog, SettingsId::Password)->text(), QString());
        QCOMPARE(edit(dialog, SettingsId::Launcher1)->text(), QStringLiteral("/home/a/one.txt"));
        QCOMPARE(edit(dialog, SettingsId::Launcher3)->text(), QStringLiteral("/home/a/folder"));
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontFace)->currentText(),
                 QStringLiteral("ＭＳ 明朝"));
        // Five font faces are offered; ScheduleDays below offers nine choices.
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontFace)->count(), 5);
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontSize)->currentText(),
                 QStringLiteral("13"));
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::ScheduleDays)->currentText(),
                 QStringLiteral("5"));
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::ScheduleDays)->count(), 9);
        // schedule_on=1-1 ticks the start check box and selects ScheduleAlways: the first number
        // drives the check box, the second the radio buttons.
        QVERIFY(FindControl<QCheckBox>(&dialog, SettingsId::ScheduleAtStart)->isChecked());
        QVERIFY(FindControl<QRadioButton>(&dialog, SettingsId::ScheduleAlways)->isChecked());
        QVERIFY(!FindControl<QRadioButton>(&dialog, SettingsId::ScheduleWhenDue)->isChecked());
        QVERIFY(FindControl<QCheckBox>(&dialog, SettingsId::RestoreSettingsToo)->isChecked());
        QCOMPARE(edit(dialog, SettingsId::ReminderDays)->text(), QStringLiteral("45"));
        QCOMPARE(FindControl<QLabel>(&dialog, SettingsId::DataFolder)->text(),
                 f.home.dataFolder().path());
        QCOMPARE(FindControl<QLabel>(&dialog, SettingsId::SafetyCopies)->text(),
                 QStringLiteral("毎日の安全コピー：/home/a/.local/share/Velquist/safety"));
        QVERIFY(FindControl<QLabel>(&dialog, SettingsId::Version)
                    ->text()
                    .startsWith(QStringLiteral("Velquist v0.1.0\n")));
        // White window and red launcher text come from fullFile's color and fontcolor.
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 255));
        QCOMPARE(edit(dialog, SettingsId::Launcher1)->palette().color(QPalette::Text),
                 QColor(255, 0, 0));
        // The restore button is there for the restore command.
        QVERIFY(!FindControl<QPushButton>(&dialog, SettingsId::Restore)->isHidden());
        QVERIFY(f.messages.shown().isEmpty());

        // Focus is only checked once the dialog is exposed on screen.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(QApplication::focusWidget(), edit(dialog, SettingsId::StartYear));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("settings_dialog_stored"));
    }

    void opensWithDefaultsWhenThereIsNoFile()
    {
        Fixture f;
        // No store call: the dialog opens with no settings file at all.
        CDlgSetIni dialog(f.diary, AppDataContext());
        QCOMPARE(edit(dialog, SettingsId::StartYear)->text(), QString());
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontFace)->currentText(),
                 QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontSize)->currentText(),
                 QStringLiteral("11"));
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::ScheduleDays)->currentText(),
                 QStringLiteral("7"));
        QCOMPARE(edit(dialog, SettingsId::ReminderDays)->text(), QStringLiteral("30"));
        QCOMPARE(FindControl<QLabel>(&dialog, SettingsId::SafetyCopies)->text(),
                 QString()); // no safety copies
        QVERIFY(!FindControl<QCheckBox>(&dialog, SettingsId::ScheduleAtStart)->isChecked());
        QVERIFY(FindControl<QRadioButton>(&dialog, SettingsId::ScheduleWhenDue)->isChecked());
        // The default window colour; bodyColorPreviewAndReset shows that the same colour is
        // written as color=13163720.
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(200, 220, 200));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("settings_dialog_first_start"));
    }

    void scheduleOnWithoutDash()
    {
        Fixture f;
        // A schedule_on value without a second number ticks the check box but leaves the default
        // ScheduleWhenDue radio button selected.
        f.store("[SETUP]\nyear=2020\nschedule_on=1\n");
        CDlgSetIni dialog(f.diary, AppDataContext());
        QVERIFY(FindControl<QCheckBox>(&dialog, SettingsId::ScheduleAtStart)->isChecked());
        QVERIFY(FindControl<QRadioButton>(&dialog, SettingsId::ScheduleWhenDue)->isChecked());
        QVERIFY(!FindControl<QRadioButton>(&dialog, SettingsId::ScheduleAlways)->isChecked());
    }

    void unchangedSaveWritesNothing()
    {
        Fixture f;
        // Any write would turn "year = 2020" into "year=2020".
        QByteArray spaced = fullFile;
        // Accepted with no message and no rewrite: a save in which nothing was touched leaves the
        // file byte for byte as it was.
        spaced.replace("year=2020", "year = 2020");
        f.store(spaced);
        CDlgSetIni dialog(f.diary, AppDataContext());
        QVERIFY(save(dialog));
        QCOMPARE(f.stored(), spaced);
        QVERIFY(f.messages.shown().isEmpty());
    }

    void firstSaveWritesEveryKeyInOrder()
    {
        Fixture f;
        CDlgSetIni dialog(f.diary, AppDataContext());
        // Only the year is typed, yet save writes every key with its default, giving exactly
        // firstSaveFile.
        edit(dialog, SettingsId::StartYear)->setText(QStringLiteral("2020"));
        QVERIFY(save(dialog));
        QCOMPARE(f.stored(), firstSaveFile);
        QCOMPARE(f.shownTexts(), QStringList{savedText});
        QCOMPARE(f.messages.shown()[0].title, QStringLiteral("Velquist"));
        QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Information);
    }

    void typedAndDeletedCharacterCountsAsChange()
    {
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        dialog.show();
        // Typing a character and deleting it leaves the text as it was but still counts as a
        // change: save rewrites every key and shows savedText, and since all values are equal the
        // bytes match fullFile.
        QTest::keyClick(edit(dialog, SettingsId::Launcher2), Qt::Key_X);
        QTest::keyClick(edit(dialog, SettingsId::Launcher2), Qt::Key_Backspace);
        QCOMPARE(edit(dialog, SettingsId::Launcher2)->text(), QString());
        QVERIFY(save(dialog));
        QCOMPARE(f.shownTexts(), QStringList{savedText});
        // Every key written again with what the boxes show: the same values, in place.
        QCOMPARE(f.stored(), fullFile);
    }

    void startYearOnSave_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // An empty year is refused with its own text and the "Velquist" caption; 999, 2027 (the
        // year after the fixed clock's 2026) and letters only get yearText with "ERROR"; 2026 and
        // "1999年" are accepted.
        QTest::newRow("empty") << QString()
                               << QStringLiteral("日記の開始年度を記入するか、復元実行でバックアッ"
                                                 "プデータを指定して下さい。")
                               << QStringLiteral("Velquist");
        QTest::newRow("999") << QStringLiteral("999") << yearText << QStringLiteral("ERROR");
        QTest::newRow("next year") << QStringLiteral("2027") << yearText << QStringLiteral("ERROR");
        QTest::newRow("letters only")
            << QStringLiteral("abcd") << yearText << QStringLiteral("ERROR");
        QTest::newRow("this year")
            << QStringLiteral("2026") << savedText << QStringLiteral("Velquist");
        QTest::newRow("with letters")
            << QStringLiteral("1999年") << savedText << QStringLiteral("Velquist");
    }
    void startYearOnSave()
    {
        QFETCH(QString, year);
        QFETCH(QString, message);
        QFETCH(QString, title);
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        edit(dialog, SettingsId::StartYear)->setText(year);
        const bool accepted = save(dialog);
        QCOMPARE(f.shownTexts(), QStringList{message});
        QCOMPARE(f.messages.shown()[0].title, title);
        QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Information);
        // Accepted exactly when savedText was the message; a refusal leaves the dialog open and
        // the file untouched.
        QCOMPARE(accepted, message == savedText);
        if (accepted)
            QCOMPARE(f.key(QStringLiteral("SETUP"), QStringLiteral("year")), year);
        else
            QCOMPARE(f.stored(), fullFile);
    }

    void fontColorLightnessRule_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<bool>("accepted");
        // Each row sets one chosen text colour; the first three are refused and the last four
        // accepted.
        QTest::newRow("white") << 255 << 255 << 255 << false;
        QTest::newRow("255,255,200") << 255 << 255 << 200 << false;
        QTest::newRow("250,200,255") << 250 << 200 << 255 << false;
        QTest::newRow("255,255,150") << 255 << 255 << 150 << true;
        QTest::newRow("250,140,255") << 250 << 140 << 255 << true;
        QTest::newRow("210,210,160 sums to 420") << 210 << 210 << 160 << true;
        QTest::newRow("one bright") << 255 << 200 << 200 << true;
    }
    void fontColorLightnessRule()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(bool, accepted);
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        const ColorRef chosen = MakeColorRef(red, green, blue);
        // The scripted chooser returns this colour the next time one is asked for.
        f.choosers.nextColors = {chosen};
        click(dialog, SettingsId::TextColour);
        // The start-year box previews the text colour; a refused colour leaves the red from
        // fullFile in place.
        QCOMPARE(edit(dialog, SettingsId::StartYear)->palette().color(QPalette::Text),
                 accepted ? toQColor(chosen) : QColor(255, 0, 0));
        // Even after a refused colour, save is accepted: the error is shown when the colour is
        // chosen, and nothing else changed, so nothing is written.
        QVERIFY(save(dialog));
        if (accepted) {
            QCOMPARE(f.shownTexts(), QStringList{savedText});
            QCOMPARE(f.key(QStringLiteral("FONT"), QStringLiteral("fontcolor")),
                     QString::number(chosen));
        } else {
            QCOMPARE(f.shownTexts(),
                     QStringList{QStringLiteral("選択した色が薄くて設定出来ません！")});
            QCOMPARE(f.messages.shown()[0].title, QStringLiteral("Velquist"));
            QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Error);
            QCOMPARE(f.stored(), fullFile); // nothing changed, nothing written
        }
    }

    void cancelledColorChooserChangesNothing()
    {
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        // With no scripted colours, both choosers count as cancelled and change nothing.
        click(dialog, SettingsId::TextColour);
        click(dialog, SettingsId::BodyColour);
        QVERIFY(save(dialog));
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.stored(), fullFile);
    }

    void bodyColorPreviewAndReset()
    {
        Fixture f;
        f.store(fullFile); // white body
        CDlgSetIni dialog(f.diary, AppDataContext());
        dialog.show();
        // The body colour is not checked for lightness, so this value, refused as a text colour
        // above, is taken here.
        f.choosers.nextColors = {MakeColorRef(250, 200, 255)}; // no lightness rule for the body
        click(dialog, SettingsId::BodyColour);
        // The body colour reaches both the dialog's window and the data-folder label.
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(250, 200, 255));
        QCOMPARE(
            FindControl<QLabel>(&dialog, SettingsId::DataFolder)->palette().color(QPalette::Window),
            QColor(250, 200, 255));
        f.choosers.nextColors = {MakeColorRef(0, 0, 160)};
        click(dialog, SettingsId::TextColour);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveScreenshotIfAsked(&dialog, QStringLiteral("settings_dialog_colour_preview"));

        // Reset returns the body colour to its default but leaves the text colour chosen at 600,
        // as the saved keys show.
        click(dialog, SettingsId::ResetColours);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(200, 220, 200));
        QVERIFY(save(dialog));
        QCOMPARE(f.key(QStringLiteral("FONT"), QStringLiteral("color")),
                 QStringLiteral("13163720"));
        // The font colour is not reset.
        QCOMPARE(f.key(QStringLiteral("FONT"), QStringLiteral("fontcolor")),
                 QString::number(MakeColorRef(0, 0, 160)));
    }

    void unknownFaceSelectsTheFirstAndCountsAsChange()
    {
        Fixture f;
        // A face that is not in the list selects the first entry; saving writes that entry and
        // shows the restart notice, because the face changed.
        f.store("[SETUP]\nyear=2020\n[FONT]\nface=Arial\n");
        CDlgSetIni dialog(f.diary, AppDataContext());
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontFace)->currentText(),
                 QStringLiteral("ＭＳ Ｐゴシック"));
        QVERIFY(save(dialog));
        QCOMPARE(f.key(QStringLiteral("FONT"), QStringLiteral("face")),
                 QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(f.shownTexts(), (QStringList{restartText, savedText}));
    }

    void storedFaceAndSizeMatchByTheirBeginning_data()
    {
        QTest::addColumn<QByteArray>("face");
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("shownFace");
        QTest::addColumn<QString>("shownSize");
        // "ms ui" matches "MS UI Gothic" regardless of case; "ＭＳ" selects "ＭＳ Ｐ明朝" rather than the
        // first face, which begins with it too; size "1" picks "10" by its beginning, and "20",
        // matching nothing, falls back to "11".
        QTest::newRow("case ignored") << QByteArray("ms ui") << QByteArray("8")
                                      << QStringLiteral("MS UI Gothic") << QStringLiteral("8");
        QTest::newRow("search starts at the second item")
            << QByteArray("ＭＳ") << QByteArray("1") << QStringLiteral("ＭＳ Ｐ明朝")
            << QStringLiteral("10");
        QTest::newRow("unknown size") << QByteArray("ＭＳ 明朝") << QByteArray("20")
                                      << QStringLiteral("ＭＳ 明朝") << QStringLiteral("11");
    }
    void storedFaceAndSizeMatchByTheirBeginning()
    {
        QFETCH(QByteArray, face);
        QFETCH(QByteArray, size);
        QFETCH(QString, shownFace);
        QFETCH(QString, shownSize);
        Fixture f;
        // The file has only a FONT section with these two keys.
        f.store("[FONT]\nface=" + face + "\nsize=" + size + "\n");
        CDlgSetIni dialog(f.diary, AppDataContext());
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontFace)->currentText(), shownFace);
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::FontSize)->currentText(), shownSize);
    }

    void restartNoticeOnlyForFontChanges_data()
    {
        QTest::addColumn<bool>("changeSize");
        QTest::addColumn<QStringList>("shown");
        // Changing the size shows the restart notice and then savedText; changing only a launcher
        // path shows savedText alone.
        QTest::newRow("size 11 to 12") << true << QStringList{restartText, savedText};
        QTest::newRow("launcher path only") << false << QStringList{savedText};
    }
    void restartNoticeOnlyForFontChanges()
    {
        QFETCH(bool, changeSize);
        QFETCH(QStringList, shown);
        Fixture f;
        f.store("[SETUP]\nyear=2020\n");
        CDlgSetIni dialog(f.diary, AppDataContext());
        if (changeSize)
            FindControl<QComboBox>(&dialog, SettingsId::FontSize)
                ->setCurrentText(QStringLiteral("12"));
        else
            edit(dialog, SettingsId::Launcher5)->setText(QStringLiteral("/home/a/b"));
        QVERIFY(save(dialog));
        QCOMPARE(f.shownTexts(), shown);
        for (const MessageRequest& request : f.messages.shown()) {
            QCOMPARE(request.title, QStringLiteral("Velquist"));
            QCOMPARE(request.icon, MessageIcon::Information);
        }
        // With no FONT section stored, the unchanged size is saved as its default, 11.
        QCOMPARE(f.key(QStringLiteral("FONT"), QStringLiteral("size")),
                 changeSize ? QStringLiteral("12") : QStringLiteral("11"));
    }

    void dayText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // 0, 400 and "abc" are all saved as 1; 366 is kept, and "30日" is saved by its leading
        // digits as 30.
        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("400") << QStringLiteral("400") << QStringLiteral("1");
        QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("1");
        QTest::newRow("366") << QStringLiteral("366") << QStringLiteral("366");
        QTest::newRow("30 days") << QStringLiteral("30日") << QStringLiteral("30");
    }
    void dayText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        FindControl<QComboBox>(&dialog, SettingsId::ScheduleDays)->setEditText(typed);
        QVERIFY(save(dialog)); // a changed day text alone counts as a change
        QCOMPARE(f.key(QStringLiteral("SETUP"), QStringLiteral("schedule_day")), saved);
    }

    void backupReminderDays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // An emptied box is saved as the default 30; 0 and 999 are kept as typed.
        QTest::newRow("off") << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("a week") << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("emptied") << QString() << QStringLiteral("30");
        QTest::newRow("longest") << QStringLiteral("999") << QStringLiteral("999");
    }
    void backupReminderDays()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        dialog.show();
        QLineEdit* days = edit(dialog, SettingsId::ReminderDays);
        // Clears the box with real key presses, so the box's input rules apply to what is typed
        // next.
        days->selectAll();
        QTest::keyClick(days, Qt::Key_Delete);
        QTest::keyClicks(days, typed);
        QTest::keyClicks(days, QStringLiteral("x-")); // neither letters nor signs get in
        QCOMPARE(days->text(), typed);
        QVERIFY(save(dialog));
        QCOMPARE(f.key(QStringLiteral("SETUP"), QStringLiteral("backup_remind_day")), saved);
    }

    void scheduleChoicesAreSaved()
    {
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        // Unticked check box plus ScheduleWhenDue is saved as "0-0", replacing fullFile's "1-1".
        FindControl<QCheckBox>(&dialog, SettingsId::ScheduleAtStart)->setChecked(false);
        FindControl<QRadioButton>(&dialog, SettingsId::ScheduleWhenDue)->setChecked(true);
        QVERIFY(!FindControl<QRadioButton>(&dialog, SettingsId::ScheduleAlways)->isChecked());
        QVERIFY(save(dialog));
        QCOMPARE(f.key(QStringLiteral("SETUP"), QStringLiteral("schedule_on")),
                 QStringLiteral("0-0"));
    }

    void filePickers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("key");
        // Each row gives one launcher's chooser button id, its text box id and the key it is saved
        // under.
        QTest::newRow("1") << 2045 << 2040 << QStringLiteral("app1");
        QTest::newRow("2") << 2046 << 2041 << QStringLiteral("app2");
        QTest::newRow("3") << 2047 << 2042 << QStringLiteral("app3");
        QTest::newRow("4") << 2053 << 2049 << QStringLiteral("app4");
        QTest::newRow("5") << 2057 << 2050 << QStringLiteral("app5");
    }
    void filePickers()
    {
        QFETCH(int, button);
        QFETCH(int, box);
        QFETCH(QString, key);
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        const QString before = edit(dialog, box)->text();
        // No file is scripted yet, so this chooser counts as cancelled and the box keeps its text.
        click(dialog, button); // cancelled
        QCOMPARE(edit(dialog, box)->text(), before);
        // A path with a space and non-ASCII characters must reach the box and the file unchanged.
        f.choosers.nextFiles = {{QStringLiteral("/home/a/日記 メモ")}};
        click(dialog, button);
        QCOMPARE(edit(dialog, box)->text(), QStringLiteral("/home/a/日記 メモ"));
        // Every file, with or without a dot in its name.
        QCOMPARE(f.choosers.fileDialogFilters.last(), QStringList{QStringLiteral("ALL Files (*)")});
        QVERIFY(save(dialog));
        QCOMPARE(f.key(QStringLiteral("SETUP"), key), QStringLiteral("/home/a/日記 メモ"));
    }

    void enterDoesNothingEscapeCancels()
    {
        Fixture f;
        f.store(fullFile);
        CDlgSetIni dialog(f.diary, AppDataContext());
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // An unsaved change, so the final check shows that Escape discards it.
        edit(dialog, SettingsId::StartYear)->setText(QStringLiteral("2021"));
        for (QWidget* box :
             {static_cast<QWidget*>(edit(dialog, SettingsId::StartYear)),
              static_cast<QWidget*>(edit(dialog, SettingsId::Password)),
              static_cast<QWidget*>(edit(dialog, SettingsId::Launcher1)),
              static_cast<QWidget*>(FindControl<QComboBox>(&dialog, SettingsId::ScheduleDays))}) {
            box->setFocus();
            // Keys go to whatever widget holds focus, so each box's own handling of Return and
            // Enter is what gets tested.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(finished.isEmpty());
        QVERIFY(f.messages.shown().isEmpty());
        // Enter in the editable combo box did not add the typed text as a tenth item.
        QCOMPARE(FindControl<QComboBox>(&dialog, SettingsId::ScheduleDays)->count(), 9);

        // Escape rejects the dialog once; the year typed earlier is not written.
        QTest::keyClick(edit(dialog, SettingsId::StartYear), Qt::Key_Escape);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QCOMPARE(f.stored(), fullFile);
    }

    void closeButtonAndCloseBoxCancel()
    {
        Fixture f;
        CDlgSetIni dialog(f.diary, AppDataContext());
        QSignalSpy finished(&dialog, &QDialog::finished);
        edit(dialog, SettingsId::StartYear)->setText(QStringLiteral("2020"));
        // The Close button rejects, then the window's close box rejects again; the year typed
        // before is never saved and no settings file is created.
        click(dialog, SettingsId::Close);
        dialog.show();
        dialog.close();
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished[0].first().toInt(), int(QDialog::Rejected));
        QCOMPARE(finished[1].first().toInt(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(f.home.dataFolder().settingsFile()));
    }

    void failedWriteIsReportedAndKeepsTheDialogOpen()
    {
        Fixture f;
        // A directory where the settings file belongs makes the write fail.
        QVERIFY(QDir().mkpath(f.home.dataFolder().settingsFile())); // no file can go there
        CDlgSetIni dialog(f.diary, AppDataContext());
        edit(dialog, SettingsId::StartYear)->setText(QStringLiteral("2020"));
        QVERIFY(!save(dialog));
        QCOMPARE(f.messages.shown().size(), 1);
        const MessageRequest& shown = f.messages.shown()[0];
        // The error text names the settings file path on its second line.
        QVERIFY2(shown.text.startsWith(QStringLiteral("設定ファイルに書き込めませんでした。\n") +
                                       f.home.dataFolder().settingsFile() + QLatin1Char('\n')),
                 qPrintable(shown.text));
        QCOMPARE(shown.title, QStringLiteral("ERROR"));
        QCOMPARE(shown.icon, MessageIcon::Error);
        QVERIFY(!f.shownTexts().contains(savedText));

        // Once the file can be written the same save goes through.
        QVERIFY(QDir(f.home.dataFolder().settingsFile()).removeRecursively());
        QVERIFY(save(dialog));
        QCOMPARE(f.stored(), firstSaveFile);
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "tst_settings_dialog.moc"
