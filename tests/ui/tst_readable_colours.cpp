/*
 * Checks that text, fields, calendar cells and the radio-button and check-box indicators stay
 * readable under three palettes, in the main window and the search, settings, schedule and
 * progress dialogs. The palettes are the light one in force at start, a plain dark one and a
 * darker one. Colours come either from widget palettes or from pictures of the windows grabbed
 * with the controls hidden and shown. Each pair goes through ContrastCheck, which collects every
 * failure so one run reports them all. Each test sets the application palette before it builds
 * windows, and cleanup restores the saved light palette so no theme carries into the next test. A
 * last test pins the program's exact light colours.
 */
#include "MainWindowFixture.h"
#include "common/AppFiles.h"
#include "res/Template102.h"
#include "res/Template130.h"
#include "res/Template135.h"
#include "support/Contrast.h"
#include "support/Screenshot.h"
#include "support/ScriptedChoosers.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/MonthArrowStyle.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/dialogs/CDlgSearch.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/CDlgShowSchedule.h"
#include "ui/main/DiaryCalendar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableView>

namespace {

// Mondays to Sundays with a holiday among them: 文化の日 on Tuesday the 3rd.
const QDate today(2026, 11, 2);

// A dark scheme as desktops hand it to Qt programs: light text on dark fields and windows.
QPalette darkPalette()
{
    // Colours set without a group apply to all three groups; the three disabled text roles at the
    // end override that for the disabled group only.
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(140, 140, 140));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(140, 140, 140));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(140, 140, 140));
    return palette;
}

// The "darker" scheme qt6ct ships, under which the calendar was found hard to read: a grey
// weekday row over dark grey days, the days of the months around in mid grey.
QPalette darkerScheme()
{
    // The roles in QPalette::ColorRole order, as qt6ct writes them.
    const char* const active[] = {"#ffffff", "#424245", "#979797",  "#5e5c5b", "#302f2e", "#4a4947",
                                  "#ffffff", "#ffffff", "#ffffff",  "#3d3d3d", "#222020", "#e7e4e0",
                                  "#12608a", "#f9f9f9", "#0986d3",  "#a70b06", "#5c5b5a", "#ffffff",
                                  "#3f3f36", "#ffffff", "#80ffffff"};
    // Entry i of the table is set for role i, alike in the active, inactive and disabled groups.
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QColor colour = QColor::fromString(QLatin1String(active[role]));
        palette.setColor(QPalette::Active, QPalette::ColorRole(role), colour);
        palette.setColor(QPalette::Inactive, QPalette::ColorRole(role), colour);
        palette.setColor(QPalette::Disabled, QPalette::ColorRole(role), colour);
    }
    // The disabled text roles are then dimmed to mid grey, overriding the table's value for that
    // group.
    for (QPalette::ColorRole dimmed :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, dimmed, QColor(0x80, 0x80, 0x80));
    return palette;
}

// Any name other than dark or darker gives back the light palette passed in.
QPalette schemeNamed(const QString& name, const QPalette& light)
{
    if (name == QLatin1String("dark"))
        return darkPalette();
    if (name == QLatin1String("darker"))
        return darkerScheme();
    return light;
}

// Every text/background pair that does not reach the contrast it needs, named.
class ContrastCheck
{
public:
    // needed defaults to the contrast normal text requires; callers checking dimmed text pass a
    // lower one.
    void expect(const QString& what, const QColor& text, const QColor& background,
                double needed = ReadableContrast)
    {
        const double ratio = ContrastRatio(text, background);
        // Only pairs below the ratio are recorded, with both colours as #rrggbb and the ratio to
        // two decimals. Every call is counted, failing or not.
        if (ratio < needed)
            m_failures.append(QStringLiteral("%1: %2 on %3, %4")
                                  .arg(what, text.name(), background.name())
                                  .arg(ratio, 0, 'f', 2));
        ++m_checked;
    }
    const QStringList& failures() const { return m_failures; }
    int checked() const { return m_checked; }

private:
    QStringList m_failures;
    int m_checked = 0;
};

QString nameOf(const QWidget* control)
{
    // A control is named by its visible text or title, falling back to its object name.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return control->objectName();
}

// Labels, group box captions, check boxes and radio buttons draw no background of their own: their
// text is checked against what the window paints behind them, taken from a picture with them
// hidden.
void checkTextsOnWindow(ContrastCheck& check, QWidget* window)
{
    QList<QWidget*> texts;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Only controls visible within the window and carrying some text are checked; an empty
        // label has nothing to read.
        if ((qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control) ||
             qobject_cast<QRadioButton*>(control) || qobject_cast<QGroupBox*>(control)) &&
            control->isVisibleTo(window) && !nameOf(control).isEmpty())
            texts.append(control);
    }
    // All hidden at once, so the grab shows the window's own painting wherever each text would be.
    for (QWidget* control : texts)
        control->hide();
    const QImage behind = window->grab().toImage();
    // Shown again before the checks, leaving the window as it was.
    for (QWidget* control : texts)
        control->show();
    for (QWidget* control : texts) {
        // The centre is mapped into the window and then scaled by the picture's device pixel
        // ratio: at ratio 2, the point (40, 10) is read at (80, 20).
        const QPoint centre = control->mapTo(window, control->rect().center());
        const qreal scale = behind.devicePixelRatio();
        check.expect(nameOf(control), control->palette().color(QPalette::WindowText),
                     behind.pixelColor(centre * scale));
    }
}

// Fields draw their text on their own background.
void checkFields(ContrastCheck& check, QWidget* window, const QString& state)
{
    // Line and plain-text edits are compared Text on Base from their own palettes, so no picture
    // is needed; state prefixes the name in any failure.
    for (QWidget* field : window->findChildren<QWidget*>()) {
        if ((qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field)) &&
            field->isVisibleTo(window))
            check.expect(state + field->objectName(), field->palette().color(QPalette::Text),
                         field->palette().color(QPalette::Base));
    }
}

// The grid as it draws itself: the row of weekday names on its background and every day on its
// own. The selected day keeps the theme's selection colours. The days of the months around are
// dimmed on purpose and need the lesser contrast.
void checkCalendar(ContrastCheck& check, DiaryCalendar* calendar)
{
    // The calendar's inner table, found by the object name QCalendarWidget gives it.
    const auto* grid = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    const QAbstractItemModel* model = grid->model();
    // Colours are read from the model's foreground and background roles, which are what the grid
    // paints.
    const auto expectCell = [&](const QString& what, int row, int column, double needed) {
        const QModelIndex cell = model->index(row, column);
        check.expect(what, cell.data(Qt::ForegroundRole).value<QColor>(),
                     cell.data(Qt::BackgroundRole).value<QColor>(), needed);
    };
    // Row 0 holds the seven weekday names.
    for (int column = 0; column < 7; ++column)
        expectCell(model->index(0, column).data().toString(), 0, column, ReadableContrast);
    const QDate first =
        DiaryCalendar::firstVisibleDay(calendar->yearShown(), calendar->monthShown(), Qt::Sunday);
    // Day i of the visible grid sits in row 1 + i / 7 and column i % 7: i = 9 is row 2, column 2.
    for (int i = 0; i < DiaryCalendar::VisibleDays; ++i) {
        const QDate day = first.addDays(i);
        if (day == calendar->selectedDate())
            continue;
        const bool shownMonth = day.month() == calendar->monthShown();
        // Days of the shown month need ReadableContrast; days of the months around need only
        // DimmedTextContrast.
        expectCell(day.toString(Qt::ISODate), 1 + i / 7, i % 7,
                   shownMonth ? ReadableContrast : DimmedTextContrast);
    }
}

// Radio buttons and check boxes on the light backgrounds the windows paint: an unchecked one must
// look empty, its face about as light as what is around it, and a checked one's mark must stand
// out from that face. Each indicator is taken from a picture of the window, its background from
// one with the buttons hidden.
QStringList unclearIndicators(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if ((qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)) &&
            button->isVisibleTo(window))
            buttons.append(button);
    }
    for (QAbstractButton* button : buttons)
        button->hide();
    // Two pictures: the background with the buttons hidden, then the window as shown.
    const QImage behind = window->grab().toImage();
    for (QAbstractButton* button : buttons)
        button->show();
    const QImage shown = window->grab().toImage();

    // The indicator's rectangle comes from the style and is moved from button coordinates into
    // window coordinates.
    const auto indicatorOf = [window](QAbstractButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect box = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                                : QStyle::SE_CheckBoxIndicator,
                                                          &option, button);
        return box.translated(button->mapTo(window, QPoint()));
    };
    QStringList unclear;
    // Holds the face of the last unchecked indicator. Checked marks are measured against it, so
    // with no unchecked button the checked ones go unmeasured.
    QColor face;
    for (QAbstractButton* button : buttons) {
        if (button->isChecked())
            continue;
        const QPoint centre = indicatorOf(button).center();
        face = shown.pixelColor(centre);
        const QColor around = behind.pixelColor(centre);
        // An unchecked face that differs from its surroundings by the dimmed-text ratio or more
        // counts as looking filled.
        if (ContrastRatio(face, around) >= DimmedTextContrast)
            unclear.append(QStringLiteral("%1 unchecked looks filled: %2 on %3")
                               .arg(button->text(), face.name(), around.name()));
    }
    for (QAbstractButton* button : buttons) {
        if (!button->isChecked() || !face.isValid())
            continue;
        // The mark is wherever inside the outline it stands out most.
        const QRect inside = indicatorOf(button).adjusted(3, 3, -3, -3);
        // Keeps the highest contrast of any inner pixel against the face, starting from 1.
        double strongest = 1;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                strongest = std::max(strongest, ContrastRatio(shown.pixelColor(x, y), face));
        }
        // Even the strongest inner pixel falls short of the dimmed-text ratio, so the mark cannot
        // be told apart.
        if (strongest < DimmedTextContrast)
            unclear.append(QStringLiteral("%1 checked shows its mark at %2 only")
                               .arg(button->text())
                               .arg(strongest, 0, 'f', 2));
    }
    return unclear;
}

QString report(const ContrastCheck& check)
{
    // One failure per line.
    return check.failures().join(QLatin1Char('\n'));
}

} // namespace

class ReadableColoursTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        // Fusion is set so that drawing does not follow whatever style the desktop provides.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        InstallMonthArrowStyle();
        // The palette in force at start stands for the light scheme and is restored after each
        // test.
        m_light = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(m_light); }

    void everyTextReads_data()
    {
        QTest::addColumn<QString>("theme");
        for (const char* theme : {"light", "dark", "darker"})
            QTest::newRow(theme) << QString::fromLatin1(theme);
    }
    void everyTextReads()
    {
        QFETCH(QString, theme);
        QApplication::setPalette(schemeNamed(theme, m_light));
        ContrastCheck check;

        MainWindowFixture fixture(today);
        // An entry on 1 November and titles on four days to come, so the calendar draws scheduled
        // days.
        fixture.insert(QStringLiteral("2026/11/01"), QStringLiteral("日曜"));
        // Days to come with a title: a holiday, a Saturday, a Sunday and a weekday.
        for (const char* day : {"2026/11/03", "2026/11/07", "2026/11/08", "2026/11/10"})
            fixture.insert(QLatin1String(day), QStringLiteral("予定"));
        CVelquistDlg& window = fixture.open();
        auto* calendar = FindControl<DiaryCalendar>(&window, MainId::Calendar);
        // The holiday on the 3rd must show as scheduled before its colours are checked.
        QVERIFY(calendar->isScheduled(QDate(2026, 11, 3)));
        checkTextsOnWindow(check, &window);
        checkFields(check, &window, QStringLiteral("editable "));
        checkCalendar(check, calendar);
        SaveScreenshotIfAsked(&window, QStringLiteral("main_window_editable_") + theme);
        // Read-only changes the fields' colours, so the fields are checked again in that state.
        FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio)->click();
        QVERIFY(FindControl<QLineEdit>(&window, MainId::Title)->isReadOnly());
        checkFields(check, &window, QStringLiteral("read-only "));
        SaveScreenshotIfAsked(&window, QStringLiteral("main_window_read_only_") + theme);

        CDlgSearch search(*fixture.diary, AppDataContext());
        // Shown before checking, as are the settings and schedule dialogs below.
        search.show();
        checkTextsOnWindow(check, &search);
        checkFields(check, &search, QString());
        SaveScreenshotIfAsked(&search, QStringLiteral("search_dialog_") + theme);

        ScriptedChoosers choosers;
        CDlgSetIni settings(*fixture.diary, AppDataContext());
        settings.show();
        checkTextsOnWindow(check, &settings);
        checkFields(check, &settings, QString());
        SaveScreenshotIfAsked(&settings, QStringLiteral("settings_dialog_") + theme);

        CDlgShowSchedule schedule({{QStringLiteral("明日"), QStringLiteral("2026/11/03"),
                                    QStringLiteral("火"), QStringLiteral("予定")}},
                                  AppDataContext());
        schedule.show();
        checkTextsOnWindow(check, &schedule);

        CDlgProgressBackUp progress(nullptr, *fixture.diary,
                                    fixture.home.documents() + QStringLiteral("/backup"),
                                    JobKind::UpdateBackup);
        checkTextsOnWindow(check, &progress);

        QVERIFY2(check.failures().isEmpty(), qPrintable(report(check)));
        // More than 60 pairs must have been checked, so a search that found almost nothing cannot
        // pass.
        QVERIFY(check.checked() > 60);
    }

    // A desktop may switch to its dark scheme while the program runs.
    void switchingToADarkSchemeKeepsEveryTextReadable()
    {
        MainWindowFixture fixture(today);
        for (const char* day : {"2026/11/03", "2026/11/07", "2026/11/10"})
            fixture.insert(QLatin1String(day), QStringLiteral("予定"));
        CVelquistDlg& window = fixture.open();
        // The palette changes only after the window is already open.
        QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents(); // the new palette reaches the widgets by events
        ContrastCheck check;
        checkTextsOnWindow(check, &window);
        checkFields(check, &window, QString());
        checkCalendar(check, FindControl<DiaryCalendar>(&window, MainId::Calendar));
        QVERIFY2(check.failures().isEmpty(), qPrintable(report(check)));
        // Indicators are checked under the same dark palette after the text checks.
        const QStringList unclear = unclearIndicators(&window);
        QVERIFY2(unclear.isEmpty(), qPrintable(unclear.join(QLatin1Char('\n'))));
    }

    // Which of 編集 and 不可, and which search mode and settings option, is chosen can be told at
    // a glance under a dark theme as under a light one.
    void chosenButtonsStandOut_data() { everyTextReads_data(); }
    void chosenButtonsStandOut()
    {
        QFETCH(QString, theme);
        QApplication::setPalette(schemeNamed(theme, m_light));
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        CDlgSearch search(*fixture.diary, AppDataContext());
        search.show();
        ScriptedChoosers choosers;
        CDlgSetIni settings(*fixture.diary, AppDataContext());
        settings.show();
        QStringList unclear;
        // Collects unclear indicators from all three windows before failing, so one run names them
        // all.
        for (QWidget* shown : std::initializer_list<QWidget*>{&window, &search, &settings})
            unclear += unclearIndicators(shown);
        SaveScreenshotIfAsked(&window, QStringLiteral("main_window_radio_buttons_") + theme);
        QVERIFY2(unclear.isEmpty(), qPrintable(unclear.join(QLatin1Char('\n'))));
    }

    // Under a light scheme the program's colours are those it always had.
    void lightSchemeKeepsItsColours()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/11/10"), QStringLiteral("予定"));
        CVelquistDlg& window = fixture.open();
        // Reads one colour role from the palette of the control with this id.
        const auto colour = [&](int id, QPalette::ColorRole role) {
            return FindControl<QWidget>(&window, id)->palette().color(role);
        };
        auto* calendar = FindControl<DiaryCalendar>(&window, MainId::Calendar);
        const QColor black(0, 0, 0);
        const QColor white(255, 255, 255);
        // The read-only field background, compared after read-only is chosen below.
        const QColor body(200, 220, 200);
        const struct
        {
            const char* what;
            QColor shown;
            QColor expected;
        } editable[] = {
            {"title text", colour(MainId::Title, QPalette::Text), black},
            {"title field", colour(MainId::Title, QPalette::Base), white},
            {"枠1", colour(MainId::FreeLabel, QPalette::WindowText), black},
            {"年過去", colour(MainId::YearsPastLabel, QPalette::WindowText), black},
            {"編集", colour(MainId::EditRadio, QPalette::WindowText), black},
            {"天候",
             window.findChild<QLabel*>(ControlName(NoControlId))
                 ->palette()
                 .color(QPalette::WindowText),
             QColor(0, 50, 50)},
            {"Sunday", calendar->weekdayTextFormat(Qt::Sunday).foreground().color(),
             QColor(220, 0, 0)},
            {"Saturday", calendar->weekdayTextFormat(Qt::Saturday).foreground().color(),
             QColor(0, 0, 220)},
            {"schedule", calendar->dateTextFormat(QDate(2026, 11, 10)).background().color(),
             QColor(160, 238, 255)},
            {"schedule text", calendar->dateTextFormat(QDate(2026, 11, 10)).foreground().color(),
             black},
        };
        // Each mismatch fails with its row's name.
        for (const auto& row : editable)
            QVERIFY2(row.shown == row.expected, row.what);

        // Choosing read-only switches the title field to the body colour and keeps its text black.
        FindControl<QRadioButton>(&window, MainId::ReadOnlyRadio)->click();
        QCOMPARE(colour(MainId::Title, QPalette::Base), body);
        QCOMPARE(colour(MainId::Title, QPalette::Text), black);

        ScriptedChoosers choosers;
        CDlgSetIni settings(*fixture.diary, AppDataContext());
        // The settings dialog is built but never shown; its palette colours are read directly.
        QCOMPARE(FindControl<QWidget>(&settings, SettingsId::DataFolder)
                     ->palette()
                     .color(QPalette::WindowText),
                 black);
        QCOMPARE(
            FindControl<QWidget>(&settings, SettingsId::StartYear)->palette().color(QPalette::Base),
            white);
    }

private:
    QPalette m_light;
};

QTEST_MAIN(ReadableColoursTest)
#include "tst_readable_colours.moc"
