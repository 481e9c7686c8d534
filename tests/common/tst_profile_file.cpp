#include "common/ProfileFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class ProfileFileTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Velquist.ini"));
        QFile::remove(m_path);
    }

    void missingFileAndKeyGiveDefaults()
    {
        ProfileFile profile(m_path);
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("year")), QString());
        QCOMPARE(profile.getString(QStringLiteral("FONT"), QStringLiteral("face"),
                                   QStringLiteral("ＭＳ Ｐゴシック")),
                 QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(profile.getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300), 300);
        writeAll(m_path, "[SETUP]\nyear=2020\n");
        QCOMPARE(profile.getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300), 300);
        QCOMPARE(profile.getInt(QStringLiteral("SETUP"), QStringLiteral("word"), 5), 5);
    }

    void writesBuildSectionsInFirstWriteOrder()
    {
        ProfileFile profile(m_path);
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                    QStringLiteral("2020")));
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("word"), QString()));
        QVERIFY(profile.writeString(QStringLiteral("FONT"), QStringLiteral("face"),
                                    QStringLiteral("ＭＳ 明朝")));
        QVERIFY(profile.writeInt(QStringLiteral("FONT"), QStringLiteral("color"), 13163720));
        // A new key of an earlier section goes to that section's end, not the file's.
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("schedule_on"),
                                    QStringLiteral("1-0")));
        QCOMPARE(readAll(m_path), QByteArray("[SETUP]\nyear=2020\nword=\nschedule_on=1-0\n"
                                             "[FONT]\nface=ＭＳ 明朝\ncolor=13163720\n"));
    }

    void replacesInPlaceWithoutRegardToCase()
    {
        writeAll(m_path, "; kept\n[Setup]\nYear=1999\napp1=x\n\n[FONT]\nsize=11\n");
        ProfileFile profile(m_path);
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("YEAR")),
                 QStringLiteral("1999"));
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                    QStringLiteral("2001")));
        QVERIFY(profile.writeString(QStringLiteral("setup"), QStringLiteral("app2"),
                                    QStringLiteral("y")));
        QCOMPARE(readAll(m_path),
                 QByteArray("; kept\n[Setup]\nYear=2001\napp1=x\napp2=y\n\n[FONT]\nsize=11\n"));
    }

    void readingStripsBlanksAndOnePairOfQuotes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks") << QByteArray("key =  a b  ") << QStringLiteral("a b");
        QTest::newRow("double quotes") << QByteArray("key=\" a \"") << QStringLiteral(" a ");
        QTest::newRow("single quotes") << QByteArray("key='x'") << QStringLiteral("x");
        QTest::newRow("one pair only") << QByteArray("key=\"\"x\"\"") << QStringLiteral("\"x\"");
        QTest::newRow("unmatched quote stays") << QByteArray("key=\"x") << QStringLiteral("\"x");
        QTest::newRow("empty value") << QByteArray("key=") << QString();
        QTest::newRow("crlf line") << QByteArray("key=v\r") << QStringLiteral("v");
        QTest::newRow("equals in value") << QByteArray("key=a=b") << QStringLiteral("a=b");
    }
    void readingStripsBlanksAndOnePairOfQuotes()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        writeAll(m_path, "[S]\r\n" + line + "\n");
        QCOMPARE(ProfileFile(m_path).getString(QStringLiteral("S"), QStringLiteral("key"),
                                               QStringLiteral("default")),
                 value);
    }

    void integersReadFromLeadingDigits_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QByteArray("1200") << 1200;
        QTest::newRow("digits then letters") << QByteArray("12px") << 12;
        QTest::newRow("letters only") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    }
    void integersReadFromLeadingDigits()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, value);
        writeAll(m_path, "[BODY]\nbody_width=" + stored + "\n");
        QCOMPARE(
            ProfileFile(m_path).getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300),
            value);
    }

    void longValuesAreCutOnRead()
    {
        ProfileFile profile(m_path);
        QVERIFY(profile.writeString(QStringLiteral("PATH"), QStringLiteral("backup"),
                                    QString(5000, u'x')));
        QCOMPARE(profile.getString(QStringLiteral("PATH"), QStringLiteral("backup")).size(), 4095);
    }

    void byteOrderMarkIsIgnored()
    {
        writeAll(m_path, "\xEF\xBB\xBF[SETUP]\nyear=2020\n");
        QCOMPARE(ProfileFile(m_path).getString(QStringLiteral("SETUP"), QStringLiteral("year")),
                 QStringLiteral("2020"));
    }

    void failedWriteIsReportedAndLeavesFileAlone()
    {
        writeAll(m_path, "[SETUP]\nyear=2020\n");
        ProfileFile profile(m_path);
        bool written = true;
        {
            const FileSizeLimit fullDisk(8);
            written = profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                          QStringLiteral("2021"));
        }
        QVERIFY(!written);
        QVERIFY(!profile.errorString().isEmpty());
        QCOMPARE(readAll(m_path), QByteArray("[SETUP]\nyear=2020\n"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("Velquist.ini.*")}), QStringList());
    }

    void writeIntoMissingFolderFails()
    {
        ProfileFile profile(m_dir.filePath(QStringLiteral("gone/Velquist.ini")));
        QVERIFY(!profile.writeInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 900));
        QVERIFY(!profile.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProfileFileTest)
#include "tst_profile_file.moc"
