#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtMessagePresenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The width a title bar needs for `title`: centred, with the frame's buttons at one end. Qt's
// own frame on Wayland draws the title at 14 pixels and keeps 77 pixels at the buttons' end
// (and as much at the other, the title being centred); narrower, "Velquist" was cut to
// "Velquis".
int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * 77;
}

} // namespace

class MessageBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        UseJapaneseApplicationFont();
    }

    // A box with a short text is still wide enough for its whole title; a long text widens it
    // as before.
    void boxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("short text") << s(u"Velquist") << s(u"新規登録しました。");
        QTest::newRow("longer title") << s(u"Velquist 完了") << s(u"OK");
        QTest::newRow("long text") << s(u"Velquist")
                                   << s(u"ウィンドウの幅を設定ファイルに保存できません。\n"
                                        u"/home/someone/Documents/Velquist/Velquist.ini");
    }
    void boxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QtMessagePresenter presenter;
        int width = 0;
        int textWidth = 0;
        OnNextModalDialog([&](QWidget* box) {
            width = box->width();
            textWidth = box->fontMetrics().horizontalAdvance(text.section(u'\n', -1));
            SaveScreenshotIfAsked(box, QStringLiteral("message_box_") +
                                           QString::fromLatin1(QTest::currentDataTag()));
            static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
        });
        presenter.present({text, title, MessageIcon::Information, MessageButtons::Ok});
        QVERIFY2(width >= titleBarWidth(title),
                 qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleBarWidth(title))));
        QVERIFY(width > textWidth);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "tst_message_boxes.moc"
