/*
 * Checks the copy of unsaved diary text. SaveRecoveryCopy writes a DiaryEntry to a file in the
 * diary's folder, LoadRecoveryCopy gives it back or nothing, and RemoveRecoveryCopy deletes it.
 * The tests also write raw bytes to the same path to show that a malformed copy loads as nothing
 * rather than as part of an entry.
 */
#include "store/Diary.h"
#include "store/RecoveryCopy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RecoveryCopyTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Diary> m_diary;

    // Creates the Diary on first use and keeps it for the rest of the run; the recovery-copy
    // functions take it by const reference.
    const Diary& diary()
    {
        if (!m_diary)
            m_diary = std::make_unique<Diary>(DataFolder::at(m_dir.path()));
        return *m_diary;
    }

    void write(const QByteArray& bytes)
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("Velquist.unsaved"));
        QFile::remove(m_path);
    }

    void textsComeBackUnchanged()
    {
        DiaryEntry entry;
        entry.dateId = QStringLiteral("2024/02/29");
        entry.title = QStringLiteral("\"引用\" と \\ と 'x'");
        entry.diary = QStringLiteral("一行目\r\n\r\n三行目\t😀") + QString(50000, u'長');
        entry.weather = QStringLiteral("{\"json\": true}");
        entry.feel = QStringLiteral("\u3000");
        entry.loadState = DayLoad::Failed;
        QString error;
        QVERIFY(SaveRecoveryCopy(diary(), entry, &error));
        const std::optional<DiaryEntry> read = LoadRecoveryCopy(diary());
        QVERIFY(read);
        QCOMPARE(read->dateId, entry.dateId);
        QCOMPARE(read->title, entry.title);
        QCOMPARE(read->diary, entry.diary);
        QCOMPARE(read->weather, entry.weather);
        // free was never set on the entry, so it comes back as an empty string.
        QCOMPARE(read->free, QString());
        QCOMPARE(read->feel, entry.feel);

        QVERIFY(RemoveRecoveryCopy(diary()));
        QVERIFY(!QFile::exists(m_path));
        QVERIFY(RemoveRecoveryCopy(diary())); // none left either way
        QVERIFY(!LoadRecoveryCopy(diary()));
    }

    // The rows hold an empty file, binary bytes, JSON cut off mid-string, an array instead of an
    // object, an object without DateID, a day February does not have, and a number where text
    // belongs. Each must load as nothing.
    void damagedCopiesAreNeverOffered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The explicit length of 10 keeps the bytes after the leading NUL, which the char*
        // constructor alone would stop at.
        QTest::newRow("garbage") << QByteArray("\x00\xff\x12garbage", 10);
        QTest::newRow("cut short") << QByteArray("{\"DateID\":\"2024/02/29\",\"Title\":\"ab");
        QTest::newRow("array") << QByteArray("[\"2024/02/29\"]");
        QTest::newRow("no date") << QByteArray(
            "{\"Title\":\"\",\"Diary\":\"\",\"Weather\":\"\",\"Free\":\"\",\"Feel\":\"\"}");
        QTest::newRow("not a date") << QByteArray(
            "{\"DateID\":\"2024/02/"
            "30\",\"Title\":\"\",\"Diary\":\"\",\"Weather\":\"\",\"Free\":\"\",\"Feel\":\"\"}");
        QTest::newRow("a number for a text") << QByteArray(
            "{\"DateID\":\"2024/02/"
            "29\",\"Title\":5,\"Diary\":\"\",\"Weather\":\"\",\"Free\":\"\",\"Feel\":\"\"}");
    }
    void damagedCopiesAreNeverOffered()
    {
        QFETCH(QByteArray, bytes);
        write(bytes);
        QVERIFY(!LoadRecoveryCopy(diary()));
    }

    void failedWriteSaysWhy()
    {
        QString error;
        const Diary gone(DataFolder::at(m_dir.filePath(QStringLiteral("gone"))));
        // The folder does not exist, so the save must fail and fill in the error text.
        QVERIFY(!SaveRecoveryCopy(gone, DiaryEntry(), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(RecoveryCopyTest)
#include "tst_recovery_copy.moc"
