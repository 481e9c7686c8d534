// Runs under a real window manager (see run_with_window_manager.sh): the notice's size limits
// are outer sizes, frame included, and the frame is only known once the window is framed.
#include "res/Template141.h"
#include "support/TestHome.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CDlgShowSchedule.h"

#include <QApplication>
#include <QTest>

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
        CDlgShowSchedule dialog({});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.frameGeometry().height() > dialog.height(), 30000);

        dialog.resize(asked);
        QTRY_COMPARE(dialog.frameGeometry().width(), outer.width());
        if (outer.height() > 0)
            QTRY_COMPARE(dialog.frameGeometry().height(), outer.height());
        QTest::qWait(200); // a late frame change would show here
        QCOMPARE(dialog.frameGeometry().width(), outer.width());
    }
};

QTEST_MAIN(ScheduleNoticeUnderWindowManagerTest)
#include "tst_schedule_notice_wm.moc"
