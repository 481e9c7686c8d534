/*
 * Checks the main window's built look against its dialog template and stored settings: title,
 * buttons, tab order, fonts and colours, the years-past box, size and placement, how the bottom
 * row moves on resize, the header band and minimising. Each test opens a fresh window through
 * MainWindowFixture on the same fixed date. Settings are written before open() so the window finds
 * them when it is built. Places are compared in pixels, converted from template units by
 * DialogBuilder, and font sizes in pixels, converted from points with the window's logical DPI.
 */
#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "support/FontFamily.h"
#include "support/Screenshot.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/main/HeaderBand.h"
#include "ui/main/MainPlacement.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// The date every fixture opens on; the header band test shows one day after it and one before.
const QDate today(2026, 12, 16);

// Where the template puts a control, in pixels.
QRect designedPlace(int id)
{
    // The builder is only used for its conversion of template coordinates into pixels.
    const DialogBuilder builder(MainWindowTemplate);
    for (const ControlTemplate& control : MainWindowTemplate.controls) {
        if (control.id == id)
            return builder.units().rect(control.x, control.y, control.width, control.height);
    }
    // An id absent from the template gives a null QRect, whose left and top are both 0.
    return QRect();
}

QRect placeOf(const QWidget* window, int id)
{
    // Geometry is in the parent's coordinates.
    return FindControl<QWidget>(window, id)->geometry();
}

int pixelsOf(int points, const QWidget* window)
{
    // A point is 1/72 inch: 14 points at 96 DPI is 14 × 96 / 72 ≈ 18.67, rounded to 19 pixels.
    return static_cast<int>(std::lround(points * window->logicalDpiY() / 72.0));
}

} // namespace

class MainWindowLookTest : public QObject
{
    Q_OBJECT
private slots:
    // Registered before any window is built, so the family checks below resolve the stored face to
    // an installed font.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void controlsFollowTheTemplate()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        QCOMPARE(window.windowTitle(), QStringLiteral("Velquist"));
        QVERIFY(!window.windowIcon().isNull());
        // The window can be minimised but not maximised.
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!FindControl<QPushButton>(&window, MainId::Save)->isEnabled());
        QVERIFY(!FindControl<QPushButton>(&window, MainId::ToggleResults)->isEnabled());
        QCOMPARE(FindControl<QPushButton>(&window, MainId::Close)->text(),
                 QStringLiteral("閉じる"));

        // Tab order is template order.
        const int tabOrder[] = {MainId::Weather, MainId::Free,  MainId::Body,
                                MainId::Feel,    MainId::Title, MainId::EditRadio};
        // The walk starts at the first listed control's widget.
        QWidget* widget = FindControl<QWidget>(&window, tabOrder[0]);
        for (int id : tabOrder) {
            // Widgets that take no tab focus are skipped. A focusable widget other than the
            // expected one ends the search and fails the comparison, so only non-tab widgets may
            // sit between two listed controls.
            while (widget->objectName() != ControlName(id) &&
                   !(widget->focusPolicy() & Qt::TabFocus))
                widget = widget->nextInFocusChain();
            QCOMPARE(widget->objectName(), ControlName(id));
            // Steps past the matched control so the next search starts after it.
            widget = widget->nextInFocusChain();
        }

        // The result list starts hidden; its look is checked with the listings.
        QVERIFY(FindControl<QWidget>(&window, MainId::ResultList)->isHidden());
    }

    void fontsAndColoursComeFromTheSettings()
    {
        MainWindowFixture fixture(today);
        // Colours are stored as integers with red in the lowest byte: 255 is (255, 0, 0) and
        // 16744576, which is 0xFF8080, is (128, 128, 255), the two colours compared below.
        fixture.writeSetting(QStringLiteral("FONT"), QStringLiteral("face"),
                             QStringLiteral("ＭＳ 明朝"));
        fixture.writeSetting(QStringLiteral("FONT"), QStringLiteral("size"),
                             QStringLiteral("14pt"));
        fixture.writeSetting(QStringLiteral("FONT"), QStringLiteral("fontcolor"),
                             QStringLiteral("255"));
        fixture.writeSetting(QStringLiteral("FONT"), QStringLiteral("color"),
                             QStringLiteral("16744576"));
        CVelquistDlg& window = fixture.open();

        const QFont body = FindControl<QPlainTextEdit>(&window, MainId::Body)->font();
        // The stored 14pt applies to the body; under the same settings the title and weather are
        // checked at 11 points and the result list at 10.
        QCOMPARE(body.pixelSize(), pixelsOf(14, &window));
        // The stored face must resolve to IPAMincho through the substitutions registered in
        // initTestCase.
        QCOMPARE(ResolvedFamily(body, QStringLiteral("IPAMincho")), QStringLiteral("IPAMincho"));
        QCOMPARE(FindControl<QWidget>(&window, MainId::Title)->font().pixelSize(),
                 pixelsOf(11, &window));
        QCOMPARE(FindControl<QWidget>(&window, MainId::Weather)->font().pixelSize(),
                 pixelsOf(11, &window));
        QCOMPARE(FindControl<QWidget>(&window, MainId::ResultList)->font().pixelSize(),
                 pixelsOf(10, &window));
        // The free field keeps the window's own font, untouched by the stored face and size.
        QCOMPARE(FindControl<QWidget>(&window, MainId::Free)->font(),
                 window.font()); // template font

        // Editable fields: font colour on white. The body colour fills the window.
        const QPalette field = FindControl<QWidget>(&window, MainId::Title)->palette();
        QCOMPARE(field.color(QPalette::Text), QColor(255, 0, 0));
        // Base stays the application's, so editable fields keep their usual background while their
        // text takes the stored colour.
        QCOMPARE(field.color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        const QImage shot = window.grab().toImage();
        // Reads a point 3 pixels in from the bottom-right corner, which the test treats as bare
        // window background.
        QCOMPARE(shot.pixelColor(window.width() - 3, window.height() - 3), QColor(128, 128, 255));

        // Labels without an id are dark teal; 枠1 and 年過去 keep the default.
        const QList<QLabel*> plain = window.findChildren<QLabel*>(ControlName(NoControlId));
        QCOMPARE(plain.size(), 3);
        for (QLabel* label : plain)
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 50, 50));
        QCOMPARE(
            FindControl<QLabel>(&window, MainId::FreeLabel)->palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
    }

    // A missing count and a count that is not one of the items both fall back to 3. A stored value
    // that matches an item selects it, 全 included.
    void yearsPastBoxSelectsTheStoredCount_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("missing") << QString() << QStringLiteral("3");
        QTest::newRow("30") << QStringLiteral("30") << QStringLiteral("30");
        QTest::newRow("all") << QStringLiteral("全") << QStringLiteral("全");
        QTest::newRow("not an item") << QStringLiteral("15") << QStringLiteral("3");
    }
    void yearsPastBoxSelectsTheStoredCount()
    {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        MainWindowFixture fixture(today);
        if (!stored.isNull())
            fixture.writeSetting(QStringLiteral("BODY"), QStringLiteral("year_count"), stored);
        CVelquistDlg& window = fixture.open();
        auto* box = FindControl<QComboBox>(&window, MainId::YearsPastBox);
        // Seven items, with 全 last.
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->itemText(6), QStringLiteral("全"));
        QCOMPARE(box->currentText(), selected);
    }

    void placement_data()
    {
        // 0 means the setting is not written at all.
        QTest::addColumn<int>("bodyWidth"); // 0: not stored
        QTest::addColumn<bool>("widened");
        QTest::newRow("missing") << 0 << false;
        QTest::newRow("narrower than designed") << 500 << false;
        QTest::newRow("wider") << 1200 << true;
    }
    void placement()
    {
        QFETCH(int, bodyWidth);
        QFETCH(bool, widened);
        MainWindowFixture fixture(today);
        if (bodyWidth)
            fixture.writeSetting(QStringLiteral("BODY"), QStringLiteral("body_width"),
                                 QString::number(bodyWidth));
        CVelquistDlg& window = fixture.open();

        const QSize designed = DialogBuilder(MainWindowTemplate)
                                   .units()
                                   .size(MainWindowTemplate.width, MainWindowTemplate.height);
        // The frame's share of the size: the frame geometry less the client size.
        const QSize frame = window.frameGeometry().size() - window.size();
        // A stored width wider than the design becomes the frame width. Otherwise the frame is the
        // designed client width plus the frame, and no less than 860.
        const int width = widened ? bodyWidth : std::max(designed.width() + frame.width(), 860);
        QCOMPARE(window.frameGeometry().width(), width);
        // The collapsed height is the designed frame height less 206, and the actual height never
        // drops below 450.
        QCOMPARE(window.collapsedHeight(), designed.height() + frame.height() - 206);
        QCOMPARE(window.frameGeometry().height(), std::max(window.collapsedHeight(), 450));
    }

    // Expected rects follow from a 960×910 design less 206, so 704 high. Across: (1920 − 960) / 2
    // = 480. Down: (1040 − 704) / 4 = 84. A stored 1200 gives (1920 − 1200) / 2 = 360. Below the
    // panel: 30 + (1010 − 704) / 4 = 30 + 76 = 106. On an 800×600 screen the window overhangs at
    // (−80, −26).
    void placementCentresAcrossAndAQuarterDown_data()
    {
        QTest::addColumn<int>("bodyWidth");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("designed width")
            << 300 << QRect(0, 0, 1920, 1040) << QRect(480, 84, 960, 704);
        QTest::newRow("stored width")
            << 1200 << QRect(0, 0, 1920, 1040) << QRect(360, 84, 1200, 704);
        QTest::newRow("below a top panel")
            << 300 << QRect(0, 30, 1920, 1010) << QRect(480, 106, 960, 704);
        QTest::newRow("wider than the screen")
            << 300 << QRect(0, 0, 800, 600) << QRect(-80, -26, 960, 704);
    }
    void placementCentresAcrossAndAQuarterDown()
    {
        QFETCH(int, bodyWidth);
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        // Calls the placement function directly, with no window, so any screen size can be tried.
        QCOMPARE(MainWindowPlacement(QSize(960, 910), bodyWidth, 206, screen), expected);
    }

    void resizingMovesTheBottomRow()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // Measured at the opened size; each of these distances must hold again after the resize
        // below.
        const int bodyMargin = window.width() - placeOf(&window, MainId::Body).right();
        const int freeFromRight = window.width() - placeOf(&window, MainId::Free).left();
        const int bodyHeight = placeOf(&window, MainId::Body).height();

        // At the smallest size the bottom row keeps its designed places, except where the box
        // and the button close up to their 4 and 2 pixel gaps.
        window.resize(500, 300);
        // The 500×300 request is held at the 860×450 minimum frame.
        QCOMPARE(window.frameGeometry().size(), QSize(860, 450));
        for (int id : {MainId::Close, MainId::Minimise, MainId::Save, MainId::ReadOnlyRadio,
                       MainId::EditRadio, MainId::YearsPastLabel, MainId::ToggleResults})
            QVERIFY2(placeOf(&window, id).left() == designedPlace(id).left(),
                     qPrintable(ControlName(id)));
        // The box sits 4 clear pixels left of the label and the button 2 left of the box, unless
        // that would put either left of its designed place.
        const auto checkGroup = [&] {
            const QRect label = placeOf(&window, MainId::YearsPastLabel);
            const QRect box = placeOf(&window, MainId::YearsPastBox);
            const QRect button = placeOf(&window, MainId::YearsPastButton);
            QCOMPARE(box.left(), std::max(designedPlace(MainId::YearsPastBox).left(),
                                          label.left() - box.width() - 4));
            QCOMPARE(button.left(), std::max(designedPlace(MainId::YearsPastButton).left(),
                                             box.left() - button.width() - 2));
        };
        checkGroup();

        // Wider, they move in proportion, the years-past group keeping its 4 and 2 pixel gaps.
        window.resize(1300, 600);
        // Lefts expected at a 1300-pixel-wide window. The years-past box and button are checked by
        // their gaps instead.
        const struct
        {
            int id;
            int left;
        } expected[] = {{MainId::Close, 1092},       {MainId::Minimise, 988},
                        {MainId::Save, 806},         {MainId::ReadOnlyRadio, 702},
                        {MainId::EditRadio, 611},    {MainId::YearsPastLabel, 494},
                        {MainId::ToggleResults, 260}};
        for (const auto& control : expected)
            QCOMPARE(placeOf(&window, control.id).left(), control.left);
        const QRect box = placeOf(&window, MainId::YearsPastBox);
        // QRect::right() is left + width − 1, hence the extra 1 in each gap.
        QCOMPARE(placeOf(&window, MainId::YearsPastLabel).left() - box.right() - 1, 4);
        QCOMPARE(box.left() - placeOf(&window, MainId::YearsPastButton).right() - 1, 2);
        checkGroup();
        // Only horizontal places change; the bottom row keeps its designed top.
        QCOMPARE(placeOf(&window, MainId::Close).top(), designedPlace(MainId::Close).top());

        // The body widens with the window, keeping its right margin and height, and the free field
        // keeps its distance from the right edge.
        QCOMPARE(window.width() - placeOf(&window, MainId::Body).right(), bodyMargin);
        QCOMPARE(placeOf(&window, MainId::Body).height(), bodyHeight);
        QCOMPARE(window.width() - placeOf(&window, MainId::Free).left(), freeFromRight);
        SaveScreenshotIfAsked(&window, QStringLiteral("main_wide"));
    }

    void headerBandOnlyGrows()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // 25 December comes after the fixed date and 5 January before it, so the band is painted
        // first in the future colour and then in the past colour.
        window.ShowDay(QDate(2026, 12, 25));
        const QImage longer = window.grab().toImage();
        // The first header's width is kept to confirm that the second header really is shorter.
        const int longWidth = window.fontMetrics().horizontalAdvance(window.dayHeader());
        window.ShowDay(QDate(2026, 1, 5));
        QVERIFY(window.fontMetrics().horizontalAdvance(window.dayHeader()) < longWidth);
        const QImage shorter = window.grab().toImage();
        // The band's right end stays where the longer header put it.
        int longEnd = 0, shortEnd = 0;
        // Scans pixel row 16 of each picture for the last x painted in the band's colour, which
        // marks the band's right end.
        for (int x = 0; x < longer.width(); ++x) {
            if (longer.pixelColor(x, 16) == HeaderBand::fillColour(DayKind::Future))
                longEnd = x;
            if (shorter.pixelColor(x, 16) == HeaderBand::fillColour(DayKind::Past))
                shortEnd = x;
        }
        // Rules out both scans finding nothing and agreeing at 0.
        QVERIFY(longEnd > 100);
        QCOMPARE(shortEnd, longEnd);
    }

    void minimiseButtonMinimises()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        // Clicking the template's own minimise button must minimise the window.
        QTest::mouseClick(FindControl<QPushButton>(&window, MainId::Minimise), Qt::LeftButton);
        QVERIFY(window.isMinimized());
    }
};

QTEST_MAIN(MainWindowLookTest)
#include "tst_main_window_look.moc"
