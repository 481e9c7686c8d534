// Runs under a real window manager (see run_with_window_manager.sh): the frame it puts round
// the window must not make the window creep when the result area is shown and hidden.
#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

namespace {

const QDate today(2026, 12, 16);

// Tells when the window has had no resize for a while. Asked for two sizes in quick
// succession, the window manager may answer the first after the second, and the window
// bounces through the old size; the next click waits until the answers are all in.
class ResizeQuiet : public QObject
{
public:
    explicit ResizeQuiet(QWidget* window)
    {
        window->installEventFilter(this);
        m_sinceResize.start();
    }
    bool settled() const { return m_sinceResize.elapsed() >= 300; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_sinceResize.restart();
        return false;
    }

private:
    QElapsedTimer m_sinceResize;
};

} // namespace

class ResultAreaUnderWindowManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display with a window manager");
        RegisterJapaneseFontSubstitutions();
    }

    void showingAndHidingKeepsTheCollapsedSize()
    {
        MainWindowFixture fixture(today);
        CVelquistDlg& window = fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window manager has framed the window once the frame is wider than the client.
        QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry().height() > window.height(), 30000);
        // ...and the window has then fitted its outer size to the frame.
        QTRY_COMPARE(window.frameGeometry().height(), std::max(window.collapsedHeight(), 450));
        const QSize collapsed = window.frameGeometry().size();
        const ResizeQuiet quiet(&window);

        auto* yearsPast = FindControl<QPushButton>(&window, MainId::YearsPastButton);
        auto* toggle = FindControl<QPushButton>(&window, MainId::ToggleResults);
        for (int round = 0; round < 3; ++round) {
            QTRY_VERIFY(quiet.settled());
            QTest::mouseClick(round == 0 ? yearsPast : toggle, Qt::LeftButton);
            QVERIFY(window.resultAreaShown());
            QTRY_COMPARE(window.frameGeometry().size(),
                         QSize(collapsed.width(), window.collapsedHeight() + 206));
            QTRY_VERIFY(quiet.settled());
            QTest::mouseClick(toggle, Qt::LeftButton);
            QVERIFY(!window.resultAreaShown());
            QTRY_COMPARE(window.frameGeometry().size(), collapsed);
            QGuiApplication::sync(); // a late frame change would show here
            QCOMPARE(window.frameGeometry().size(), collapsed);
        }
    }
};

QTEST_MAIN(ResultAreaUnderWindowManagerTest)
#include "tst_result_area_wm.moc"
