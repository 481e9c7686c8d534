// kill -9 at random moments of a save of an encrypted diary, of turning encryption on and off
// (the settings' verifier included) and of a change of password: every kill leaves a diary that
// opens, with its password, holding the old state or the new one, and never one that opens
// without a password.
#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/RoundTripEntries.h"
#include "support/SealedFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

const QString passwords[] = {QStringLiteral("鍵一"), QStringLiteral("鍵二")};
const QString savedDay = QStringLiteral("2026/01/01");

} // namespace

class SealedDiaryKillsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir{MemoryTempDirTemplate()};
    DataFolder m_folder;
    QList<StoredRow> m_rows;

    // The rows the diary holds, read as its owner would: with whichever password opens it.
    // Empty, with the reason in `why`, when it does not open as it must.
    QList<StoredRow> rowsOfTheDiary(bool passwordMayChange, QString& why) const
    {
        const QString database = m_folder.databaseFile();
        const QString copy = m_dir.filePath(QStringLiteral("copy.db3"));
        QFile::remove(copy);
        Diary diary(m_folder);
        if (!diary.isSealed()) {
            // A plain diary keeps its login: never one that opens without a password.
            if (!PasswordMatches(Settings::word(ProfileFile(m_folder.settingsFile())),
                                 passwords[0])) {
                why = QStringLiteral("a plain diary without its login password");
                return {};
            }
            why = QStringLiteral("a plain diary that SQLite cannot read");
            return StoredRows(database);
        }
        for (int i = 0; i < (passwordMayChange ? 2 : 1); ++i) {
            if (diary.unlock(passwords[i]).ok() && WritePlainCopy(database, passwords[i], copy))
                return StoredRows(copy);
        }
        why = QStringLiteral("a sealed diary that its passwords do not open");
        return {};
    }

private slots:
    void initTestCase()
    {
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
        SetPasswordCost(PasswordCost::Lowest);
    }

    void init()
    {
        const QString path = m_dir.filePath(QStringLiteral("Velquist"));
        QDir(path).removeRecursively();
        QVERIFY(QDir().mkpath(path));
        m_folder = DataFolder::at(path);
        QCOMPARE(CreateDiaryDatabase(m_folder.databaseFile()), SQLITE_OK);
        const RoundTripEntries entries(300);
        QVERIFY(InsertConsecutiveDays(m_folder.databaseFile(), QDate(2026, 1, 1), entries.rows));
        m_rows = StoredRows(m_folder.databaseFile());
        ProfileFile settings(m_folder.settingsFile());
        QVERIFY(Settings::setWord(settings, *MakePasswordVerifier(passwords[0])));
    }

    void killsLeaveADiaryThatOpens_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("sealedFirst");
        QTest::addColumn<int>("kills");
        QTest::newRow("save") << QStringLiteral("save") << true << 20;
        QTest::newRow("encryption on and off") << QStringLiteral("encryption") << false << 20;
        QTest::newRow("password") << QStringLiteral("password") << true << 15;
    }
    void killsLeaveADiaryThatOpens()
    {
        QFETCH(QString, what);
        QFETCH(bool, sealedFirst);
        QFETCH(int, kills);
        if (sealedFirst) {
            Diary diary(m_folder);
            QVERIFY(diary.encrypt(*DiarySeal::make(passwords[0])).ok());
        }
        const quint32 seed = QRandomGenerator::global()->generate();
        auto tellSeed = qScopeGuard([&] { qWarning("kill delays from seed %u", seed); });
        QRandomGenerator random(seed);
        QSet<QString> states;
        for (int kill = 0; kill < kills; ++kill) {
            QProcess child;
            child.start(QStringLiteral(SEALED_DIARY_CHILD), {m_folder.path(), what});
            QVERIFY(child.waitForReadyRead(30000));
            QCOMPARE(child.readLine(), QByteArray("ready\n"));
            // Anywhere in the first few rounds of the loop: a write, its flush, the rename.
            std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(40000)));
            QVERIFY2(child.state() == QProcess::Running,
                     qPrintable(QStringLiteral("the child ended: %1").arg(child.exitCode())));
            child.kill();
            QVERIFY(child.waitForFinished());

            QString why;
            QList<StoredRow> rows = rowsOfTheDiary(what == QLatin1String("password"), why);
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(why)));
            QCOMPARE(rows.size(), m_rows.size());
            // A save changes the first day's title alone; whatever round it reached, the title
            // is one whole save's or the first one's.
            const QString title = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(rows[0][0].value_or(QByteArray()).constData()),
                rows[0][0].value_or(QByteArray()).size() / 2);
            if (what == QLatin1String("save")) {
                QVERIFY2(title.startsWith(QStringLiteral("保存 ")) || rows[0] == m_rows[0],
                         qPrintable(title));
                rows[0][0] = m_rows[0][0];
            }
            QVERIFY2(rows == m_rows, qPrintable(QStringLiteral("kill %1").arg(kill)));
            states.insert(Diary(m_folder).isSealed() ? QStringLiteral("sealed")
                                                     : QStringLiteral("plain"));
        }
        qInfo("%d kills, states seen: %s", kills,
              qPrintable(QStringList(states.values()).join(QStringLiteral(", "))));
        tellSeed.dismiss();
    }
};

QTEST_GUILESS_MAIN(SealedDiaryKillsTest)
#include "tst_sealed_diary_kills.moc"
