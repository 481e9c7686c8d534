#include "common/PathBytes.h"

#include <QFile>
#include <QTest>

// Paths from the command line carried as text without losing a byte that is not UTF-8.
class PathBytesTest : public QObject
{
    Q_OBJECT
private slots:
    void bytesComeBackWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QByteArray("/home/me/x.md");
        QTest::newRow("UTF-8") << QByteArray("日記/絵文字\xf0\x9f\x98\x80.md");
        QTest::newRow("Shift-JIS") << QByteArray("\x93\xfa\x8b\x4c/a");
        QTest::newRow("stray bytes") << QByteArray("\xff\xfe.md");
        QTest::newRow("cut short at the end") << QByteArray("a\xe6\x97");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
        // A real character whose second half looks like an escaped byte.
        QTest::newRow("U+10080") << QByteArray("\xf0\x90\x82\x80");
    }
    void bytesComeBackWhole()
    {
        QFETCH(QByteArray, bytes);
        const QString text = PathTextOfBytes(bytes);
        QCOMPARE(PathBytesOfText(text), bytes);
        // Valid UTF-8 reads as Qt reads it.
        if (QString::fromUtf8(bytes).toUtf8() == bytes)
            QCOMPARE(text, QString::fromUtf8(bytes));
    }

    // Text as the rest of the program has it (a file chooser's, the Documents folder) is
    // encoded as Qt encodes file names, and an escaped byte is shown as Qt shows it.
    void ordinaryTextAsQtHasIt()
    {
        for (const QString& text :
             {QStringLiteral("/home/me/日記.md"), QStringLiteral("\uFFFD.md"), QString()})
            QCOMPARE(PathBytesOfText(text), QFile::encodeName(text));
        QCOMPARE(ShownText(PathTextOfBytes("\xff\xfe.md")), QStringLiteral("\uFFFD\uFFFD.md"));
    }
};

QTEST_GUILESS_MAIN(PathBytesTest)
#include "tst_path_bytes.moc"
