/*
 * Checks how CSXButton draws its picture: white bitmap pixels let the button face show through,
 * other pixels are drawn as they are, a press moves the picture one pixel down and right, keyboard
 * focus changes the drawing, and a disabled button draws the picture with no green and many pixels
 * in the palette's Dark colour. Each test builds a ButtonHost, which shows a dialog with the
 * button and an edit, and compares grabs of the button alone. The 12 by 11 bitmap is handed to the
 * button at 11 by 12, so expected pixels come from the same unsmoothed scaling and can be compared
 * exactly.
 */
#include "res/Bitmap2069.h"
#include "support/Screenshot.h"
#include "ui/dialogs/CSXButton.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace {

// Colours the bitmap holds at known pixels; green is what the press test follows to find the
// shifted picture.
const QColor green(0, 128, 0);
const QColor black(0, 0, 0);

// A dialog holding the button at its size in the main window, beside an edit to take the
// focus away.
class ButtonHost
{
public:
    // With withPicture false the button has no picture, so its grab is the bare face that white
    // pixels must match.
    explicit ButtonHost(bool withPicture = true)
        : button(new CSXButton(&dialog)), edit(new QLineEdit(&dialog))
    {
        dialog.resize(120, 60);
        // The button is 36 by 24, which fixes the centred picture position checked in
        // pressedShiftsThePictureOnePixel.
        button->setGeometry(10, 10, 36, 24);
        // The edit sits beside the button so Tab can move focus between the two.
        edit->setGeometry(60, 10, 50, 24);
        if (withPicture)
            QVERIFY(button->setPicture(Bitmap2069Image(), 11, 12));
        dialog.show();
        // Activating the dialog and waiting until it is active lets focus and key events reach it
        // before any grab or click.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Only the button is grabbed, so image coordinates are button-local, the same space as
    // pictureRect.
    QImage shot() const { return button->grab().toImage(); }
    // The picture's pixel at (x, y) as drawn.
    QColor pictureAt(int x, int y) const
    {
        return shot().pixelColor(button->pictureRect().topLeft() + QPoint(x, y));
    }

    QDialog dialog;
    CSXButton* button;
    QLineEdit* edit;
};

// The picture as the button holds it: 12 x 11 scaled to 11 x 12.
QImage scaledPicture()
{
    // FastTransformation scales without smoothing, so every scaled pixel keeps an exact bitmap
    // colour and == comparisons hold.
    return Bitmap2069Image().scaled(11, 12, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

class SXButtonTest : public QObject
{
    Q_OBJECT
private slots:
    // Pins the bitmap pixels the other tests rely on, so a changed resource fails here first.
    void bitmapHoldsTheFunnel()
    {
        const QImage image = Bitmap2069Image();
        QCOMPARE(image.size(), QSize(12, 11));
        QCOMPARE(image.pixelColor(0, 0), QColor(192, 192, 192));
        QCOMPARE(image.pixelColor(1, 0), QColor(128, 128, 128));
        QCOMPARE(image.pixelColor(11, 1), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(3, 5), black);
        QCOMPARE(image.pixelColor(6, 9), green);
    }

    void whiteShowsTheButtonFace()
    {
        const QColor face(200, 100, 50);
        ButtonHost host;
        ButtonHost bare(false);
        // Both buttons get the same face colour, so a white source pixel must show the bare
        // button's pixel at the same point.
        for (CSXButton* button : {host.button, bare.button}) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, face);
            button->setPalette(palette);
        }
        // The bare button has no picture, so this is the face as it looks beneath where the
        // picture would be.
        const QImage faceOnly = bare.shot();
        const QImage picture = scaledPicture();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor source = picture.pixelColor(x, y);
                const QPoint at = host.button->pictureRect().topLeft() + QPoint(x, y);
                QCOMPARE(host.pictureAt(x, y),
                         source == QColor(Qt::white) ? faceOnly.pixelColor(at) : source);
            }
        }
        SaveScreenshotIfAsked(&host.dialog, QStringLiteral("sx_button_face"));
    }

    void pressedShiftsThePictureOnePixel()
    {
        ButtonHost host;
        const QRect up = host.button->pictureRect();
        // Centred with integer division: (36 - 11) / 2 = 12 and (24 - 12) / 2 = 6.
        QCOMPARE(up.topLeft(), QPoint((36 - 11) / 2, (24 - 12) / 2));
        const QImage released = host.shot();

        QTest::mousePress(host.button, Qt::LeftButton);
        QVERIFY(host.button->isDown());
        // While held down the picture starts at (13, 7) instead of (12, 6).
        QCOMPARE(host.button->pictureRect().topLeft(), up.topLeft() + QPoint(1, 1));
        const QImage pressed = host.shot();
        const QImage picture = scaledPicture();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Only green source pixels are followed; each must appear one pixel down and right
                // of its released position.
                if (picture.pixelColor(x, y) == green)
                    QCOMPARE(pressed.pixelColor(up.topLeft() + QPoint(x + 1, y + 1)), green);
            }
        }
        QVERIFY(pressed != released); // the frame is pushed in as well
        QTest::mouseRelease(host.button, Qt::LeftButton);
        // Releasing must restore the released drawing pixel for pixel.
        QCOMPARE(host.shot(), released);
    }

    void focusRectangleComesAndGoes()
    {
        ButtonHost host;
        // The edit takes focus before the first grab, so the reference image has no focus drawing
        // on the button.
        host.edit->setFocus();
        const QImage unfocused = host.shot();
        // The style draws focus rectangles once the keyboard has moved the focus.
        QTest::keyClick(host.edit, Qt::Key_Tab);
        QVERIFY(host.button->hasFocus());
        QVERIFY(host.shot() != unfocused);
        QTest::keyClick(host.button, Qt::Key_Tab);
        QVERIFY(host.edit->hasFocus());
        // Moving focus back to the edit must remove every trace of the focus drawing.
        QCOMPARE(host.shot(), unfocused);
    }

    void disabledIsEmbossed()
    {
        ButtonHost host;
        host.button->setEnabled(false);
        const QImage shot = host.shot();
        const QRect area = host.button->pictureRect();
        // The Dark colour of the button's own palette, the colour counted inside the picture area.
        const QColor shadow = host.button->palette().color(QPalette::Dark);
        int shadowPixels = 0;
        // QRect's right and bottom are inclusive, hence <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                QVERIFY(shot.pixelColor(x, y) != green);
                shadowPixels += shot.pixelColor(x, y) == shadow;
            }
        }
        // More than 30 of the 132 picture pixels must be in the Dark colour.
        QVERIFY(shadowPixels > 30);
        SaveScreenshotIfAsked(&host.dialog, QStringLiteral("sx_button_disabled"));
    }
};

QTEST_MAIN(SXButtonTest)
#include "tst_sx_button.moc"
