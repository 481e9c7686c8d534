// Runs under a real window manager (see run_with_window_manager.sh): the notice's size limits
// are outer sizes, frame included, and the frame is only known once the window is framed.
#include "common/AppFiles.h"
#include "res/Template141.h"
#include "support/TestHome.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgShowSchedule.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

class ScheduleNoticeUnderWindowManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display with a window manager");
        RegisterJapaneseFontSubstitutions();
    }

    void outerSizeStaysWithinTheLimits_data()
    {
        QTest::addColumn<QSize>("asked"); // client size
        QTest::addColumn<QSize>("outer");
        QTest::newRow("too small") << QSize(300, 50) << QSize(600, 160);
        QTest::newRow("too wide") << QSize(900, 400) << QSize(670, 0);
    }
    void outerSizeStaysWithinTheLimits()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, outer);
        TestHome home;
        home.install();
        CDlgShowSchedule dialog({}, AppDataContext());
        dialog.show();
        // The desktop is there (run_with_window_manager.sh saw to it), so a window that is
        // not shown or framed is a fault too.
        QVERIFY2(QTest::qWaitForWindowExposed(&dialog), "the display did not show the window");
        const QWindow* window = dialog.windowHandle();
        QVERIFY2(QTest::qWaitFor([window] { return window->frameMargins().top() > 0; }, 10000),
                 "the window manager told no frame");
        // The dialog looks for its frame every 50 ms and then sets its limits from it.
        QTRY_COMPARE(dialog.maximumWidth(), CDlgShowSchedule::MaximumOuterWidth -
                                                window->frameMargins().left() -
                                                window->frameMargins().right());

        dialog.resize(asked);
        QTRY_COMPARE(window->frameGeometry().width(), outer.width());
        if (outer.height() > 0)
            QTRY_COMPARE(window->frameGeometry().height(), outer.height());
        QGuiApplication::sync(); // a late frame change would show here
        QCOMPARE(window->frameGeometry().width(), outer.width());
    }
};

QTEST_MAIN(ScheduleNoticeUnderWindowManagerTest)
#include "tst_schedule_notice_wm.moc"
