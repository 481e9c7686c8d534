// The diary object with an encrypted diary: turned on, every word leaves the disk and every byte
// comes back; saves, a new password and turning it off keep that; a failed write keeps the old
// file and tells; the small files of the diary's words follow the diary.
#include "common/PathBytes.h"
#include "common/ProfileFile.h"
#include "store/Diary.h"
#include "store/DiaryPhraseHistory.h"
#include "store/RecoveryCopy.h"
#include "support/DiaryFile.h"
#include "support/FileSizeLimit.h"
#include "support/RoundTripEntries.h"
#include "support/SealedFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

namespace {

const QString password = QStringLiteral("日記の鍵 key");
const QStringList phrases = {QStringLiteral("秘密の旅行"), QStringLiteral("初恋の人"),
                             QStringLiteral("給料日"), QStringLiteral("Lighthouse")};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What another program reading the file with SQLite gets: SQLite's code for a plain query.
int sqliteReads(const QString& path)
{
    sqlite3* db = nullptr;
    int result =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_exec(db, "SELECT count(*) FROM TBdiary", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return result;
}

StoredTexts day(const QString& title, const QString& body)
{
    return {title, body, QStringLiteral("晴"), std::nullopt, QString()};
}

// The stored title of `dateId`, empty when the day or the title is not there.
QString titleOf(const Diary& diary, const QString& dateId)
{
    const DiaryRead<std::optional<StoredTexts>> read = diary.readDay(dateId);
    return read.ok() && read.value() ? read.value()->at(0).value_or(QString()) : QString();
}

} // namespace

class EncryptedDiaryTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    std::unique_ptr<Diary> m_diary;

    DataFolder folder() const { return DataFolder::at(m_dir->path()); }

    // A plain diary with the phrases in its days, its search history and its unsaved text.
    void makePlainDiary(int days = 40)
    {
        QCOMPARE(CreateDiaryDatabase(m_db), SQLITE_OK);
        const RoundTripEntries entries(days);
        QVERIFY(InsertConsecutiveDays(m_db, entries.firstDay, entries.rows));
        QVERIFY(InsertStoredTexts(m_db, QStringLiteral("2020/01/01"),
                                  day(phrases[0], phrases[1] + QStringLiteral("\r\n") + phrases[3]))
                    .ok);
        QVERIFY(SavePhraseHistory(*m_diary, phrases[2], {phrases[3]}));
        DiaryEntry unsaved;
        unsaved.dateId = QStringLiteral("2020/01/02");
        unsaved.diary = phrases[1];
        QVERIFY(SaveRecoveryCopy(*m_diary, unsaved, nullptr));
    }

    void encrypt()
    {
        const std::optional<DiarySeal> seal = DiarySeal::make(password);
        QVERIFY(seal);
        QVERIFY(m_diary->encrypt(*seal).ok());
    }

    // A second diary object on the same folder, as the next start has it, unlocked.
    std::unique_ptr<Diary> reopened(const QString& typed = password)
    {
        auto diary = std::make_unique<Diary>(folder());
        if (!diary->unlock(typed).ok())
            return nullptr;
        return diary;
    }

private slots:
    void initTestCase() { SetKeyDerivationCost(KeyDerivationCost::Lowest); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = folder().databaseFile();
        m_diary = std::make_unique<Diary>(folder());
    }

    void encryptionHidesEveryWordAndKeepsEveryByte()
    {
        makePlainDiary();
        const QList<StoredRow> before = StoredRows(m_db);
        const QByteArray history = bytesOf(folder().comboFile());
        const QByteArray unsaved = bytesOf(folder().recoveryFile());
        encrypt();

        QVERIFY(m_diary->isSealed());
        QVERIFY(!m_diary->isLocked());
        QCOMPARE(FilesHoldingAnyOf(m_dir->path(), phrases), QStringList());
        QCOMPARE(sqliteReads(m_db), SQLITE_NOTADB);
        const QString plainCopy = m_dir->filePath(QStringLiteral("copy.db3"));
        QVERIFY(WritePlainCopy(m_db, password, plainCopy));
        QCOMPARE(StoredRows(plainCopy), before);
        QFile::remove(plainCopy);

        // The next start finds it locked; a wrong password changes nothing.
        Diary next(folder());
        QVERIFY(next.isLocked());
        QVERIFY(!next.readDay(QStringLiteral("2020/01/01")).ok());
        const QByteArray sealed = bytesOf(m_db);
        QCOMPARE(next.unlock(QStringLiteral("日記の鍵 KEY")).failure, SealFailure::WrongPassword);
        QCOMPARE(bytesOf(m_db), sealed);
        QVERIFY(next.unlock(password).ok());
        QCOMPARE(titleOf(next, QStringLiteral("2020/01/01")), phrases[0]);
        QCOMPARE(LoadPhraseHistory(next), (QStringList{phrases[2], phrases[3]}));
        QCOMPARE(LoadRecoveryCopy(next)->diary, phrases[1]);

        // Turned off: the rows and the small files are as they were, byte for byte.
        QVERIFY(next.decrypt().ok());
        QVERIFY(!next.isSealed());
        QCOMPARE(StoredRows(m_db), before);
        QCOMPARE(bytesOf(folder().comboFile()), history);
        QCOMPARE(bytesOf(folder().recoveryFile()), unsaved);
        QCOMPARE(titleOf(next, QStringLiteral("2020/01/01")), phrases[0]);
    }

    void everySaveSealsTheWholeDiary()
    {
        makePlainDiary(5);
        encrypt();
        QSignalSpy changed(m_diary.get(), &Diary::dayChanged);
        const QString newDay = QStringLiteral("2021/03/04");
        QVERIFY(m_diary->insertDay(newDay, day(QStringLiteral("灯台守"), phrases[3])).ok());
        const DiaryRead<int> updated = m_diary->updateDay(
            QStringLiteral("2020/01/01"), {{QStringLiteral("Title"), QStringLiteral("新しい題")}});
        QVERIFY(updated.ok());
        QCOMPARE(updated.value(), 1);
        QCOMPARE(changed.size(), 2);

        const std::unique_ptr<Diary> next = reopened();
        QVERIFY(next);
        QCOMPARE(titleOf(*next, newDay), QStringLiteral("灯台守"));
        QCOMPARE(titleOf(*next, QStringLiteral("2020/01/01")), QStringLiteral("新しい題"));
        // Nothing but the sealed diary and its two sealed small files: no journal, no
        // temporary file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Velquist.db3"), QStringLiteral("Velquist.unsaved"),
                              QStringLiteral("arCombo1.sr")}));
        QCOMPARE(FilesHoldingAnyOf(m_dir->path(), phrases + QStringList{QStringLiteral("灯台守")}),
                 QStringList());
    }

    void aNewPasswordRewrapsTheKeyAlone()
    {
        makePlainDiary(5);
        encrypt();
        const QByteArray before = bytesOf(m_db);
        const QString newPassword = QStringLiteral("新しい鍵");
        QVERIFY(m_diary->changePassword(newPassword).ok());
        const QByteArray after = bytesOf(m_db);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.mid(SealedHeaderBytes), before.mid(SealedHeaderBytes));
        QVERIFY(!reopened(password));
        QVERIFY(reopened(newPassword));
        QVERIFY(m_diary->opensWith(newPassword));
        QVERIFY(!m_diary->opensWith(password));
        // Saves go on under the new password.
        QVERIFY(
            m_diary->insertDay(QStringLiteral("2021/01/01"), day(QStringLiteral("x"), {})).ok());
        QCOMPARE(titleOf(*reopened(newPassword), QStringLiteral("2021/01/01")),
                 QStringLiteral("x"));
    }

    void aFullDiskKeepsTheOldFileAndTells()
    {
        makePlainDiary(5);
        encrypt();
        const QByteArray before = bytesOf(m_db);
        const QString newDay = QStringLiteral("2021/03/04");
        DiaryOutcome saved;
        {
            const FileSizeLimit fullDisk(rlim_t(before.size() / 2));
            saved = m_diary->insertDay(newDay, day(QStringLiteral("題"), QStringLiteral("本文")));
        }
        QVERIFY(!saved.ok());
        QCOMPARE(saved.error().failure, DiaryFailure::DiskFull);
        QCOMPARE(bytesOf(m_db), before);
        // The diary follows the file that stayed: the day is not there, and a later save writes
        // it whole.
        QVERIFY(m_diary->readDay(newDay).ok());
        QCOMPARE(titleOf(*m_diary, newDay), QString());
        QCOMPARE(QDir(m_dir->path())
                     .entryList({QStringLiteral(".velquist-copy-*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        QVERIFY(m_diary->insertDay(newDay, day(QStringLiteral("題"), QStringLiteral("本文"))).ok());
        QCOMPARE(titleOf(*reopened(), newDay), QStringLiteral("題"));
    }

    void copiesAreCheckedUnderTheDiarysKey()
    {
        makePlainDiary(5);
        encrypt();
        const QString copy = m_dir->filePath(QStringLiteral("copy.db3"));
        const std::atomic<bool> stop(false);
        QCOMPARE(m_diary->copyTo(copy, stop).end, OnlineDatabaseCopy::End::Copied);
        QCOMPARE(bytesOf(copy), bytesOf(m_db));
        QVERIFY(m_diary->isSoundCopy(copy));
        QByteArray changed = bytesOf(copy);
        changed[changed.size() - 100] = char(changed[changed.size() - 100] ^ 1);
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(changed);
        file.close();
        QVERIFY(!m_diary->isSoundCopy(copy));
        // A diary that another key seals is no copy of this one.
        QTemporaryDir other;
        Diary stranger(DataFolder::at(other.path()));
        QCOMPARE(CreateDiaryDatabase(stranger.file()), SQLITE_OK);
        QVERIFY(stranger.encrypt(*DiarySeal::make(password)).ok());
        QVERIFY(!m_diary->isSoundCopy(stranger.file()));
        QCOMPARE(DatabaseSizeOf(m_db), qint64(UnsealedImageOf(m_db, password).size()));
    }

    // A data folder from Windows may carry a Shift-JIS name, which reaches the program as the
    // bytes given (PathText): the sealed file is still known as such, opens, takes a save, and its
    // small files and the settings are read and written under that name.
    void aFolderNamedInShiftJisStillOpens()
    {
        makePlainDiary(5);
        encrypt();
        m_diary.reset();
        const QByteArray sjis = QFile::encodeName(m_dir->path()) + "/\x93\xfa\x8b\x4c";
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("staging"))));
        for (const QString& name : {QStringLiteral("Velquist.db3"), QStringLiteral("arCombo1.sr"),
                                    QStringLiteral("Velquist.unsaved")})
            QVERIFY(QFile::rename(m_dir->filePath(name),
                                  m_dir->filePath(QStringLiteral("staging/")) + name));
        QCOMPARE(
            std::rename(QFile::encodeName(m_dir->filePath(QStringLiteral("staging"))).constData(),
                        sjis.constData()),
            0);
        const DataFolder named = DataFolder::at(PathTextOfBytes(sjis));

        Diary diary(named);
        QVERIFY(diary.isLocked());
        QVERIFY(diary.unlock(password).ok());
        QCOMPARE(titleOf(diary, QStringLiteral("2020/01/01")), phrases[0]);
        QCOMPARE(LoadPhraseHistory(diary), (QStringList{phrases[2], phrases[3]}));
        QVERIFY(LoadRecoveryCopy(diary));
        QVERIFY(diary.insertDay(QStringLiteral("2021/05/05"), day(QStringLiteral("こどもの日"), {}))
                    .ok());
        QVERIFY(SavePhraseHistory(diary, QStringLiteral("端午"), LoadPhraseHistory(diary)));
        ProfileFile settings(named.settingsFile());
        QVERIFY(settings.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                     QStringLiteral("2020")));
        QCOMPARE(settings.getString(QStringLiteral("SETUP"), QStringLiteral("year"), {}),
                 QStringLiteral("2020"));

        Diary next(named);
        QVERIFY(next.unlock(password).ok());
        QCOMPARE(titleOf(next, QStringLiteral("2021/05/05")), QStringLiteral("こどもの日"));
        QCOMPARE(LoadPhraseHistory(next).value(0), QStringLiteral("端午"));
    }

    void smallFilesFollowTheDiary()
    {
        makePlainDiary(5);
        encrypt();
        // Left in the clear beside the sealed diary (a crash half-way through turning it on):
        // sealed at the next unlock.
        QVERIFY(QFile::remove(folder().comboFile()));
        {
            const Diary plain(DataFolder::at(m_dir->filePath(QStringLiteral("elsewhere"))));
            QVERIFY(QDir().mkpath(plain.folder().path()));
            QVERIFY(SavePhraseHistory(plain, phrases[2], {}));
            QVERIFY(QFile::rename(plain.folder().comboFile(), folder().comboFile()));
        }
        QCOMPARE(FilesHoldingAnyOf(m_dir->path(), phrases), QStringList{folder().comboFile()});
        const std::unique_ptr<Diary> next = reopened();
        QCOMPARE(FilesHoldingAnyOf(m_dir->path(), phrases), QStringList());
        QCOMPARE(LoadPhraseHistory(*next), QStringList{phrases[2]});
        // One file cannot pass for another: the copy of unsaved text is no phrase history.
        QVERIFY(QFile::remove(folder().comboFile()));
        QVERIFY(QFile::copy(folder().recoveryFile(), folder().comboFile()));
        QCOMPARE(LoadPhraseHistory(*next), QStringList());
        // Locked, the diary reads none of them.
        QVERIFY(!LoadRecoveryCopy(Diary(folder())));
    }
};

QTEST_GUILESS_MAIN(EncryptedDiaryTest)
#include "tst_encrypted_diary.moc"
