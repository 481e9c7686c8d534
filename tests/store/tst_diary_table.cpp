/*
 * Tests the diary table layer against a real SQLite file in a temporary folder. Each test starts
 * from a database made by CreateDiaryDatabase and drives a Diary through readDay, insertDay,
 * updateDay, days and prepare. It then checks the file with its own raw SQLite connections, which
 * do not go through Diary. Results come back as outcome objects: ok(), value() and error() carry a
 * SQLite code and a DiaryFailure or DiaryDatabaseProblem, and the tests assert on those.
 */
#include "common/Messages.h"
#include "common/PathKind.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/FileSizeLimit.h"
#include "support/HeldDatabaseLock.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Runs one statement on the database outside the program, as another tool would.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // sqlite3_open16 takes the path as UTF-16, so the QString is handed over without a conversion
    // to the local 8-bit encoding.
    QCOMPARE(sqlite3_open16(path.utf16(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Returns the CREATE text that sqlite_master keeps for the table or index called name. Any failure
// along the way leaves sql null, so a missing object and an unreadable file both give a null
// string.
QString storedSchema(const QString& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open16(path.utf16(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name=?", -1, &stmt, nullptr);
    // SQLITE_STATIC lets SQLite use name without copying it, which holds because the caller's
    // string outlives the statement finalized below.
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    QString sql;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sql;
}

// The whole file as bytes, or an empty array when it cannot be opened, so a missing file and an
// empty file compare equal.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest calls init() before every slot and before every data row of a data-driven slot, while
// m_dir is one temporary folder shared by the whole run.
class DiaryTableTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_db;
    std::unique_ptr<Diary> m_diary;

private slots:
    // The Diary is built from the folder before the file is recreated, so each slot gets both a
    // new object and a new database.
    void init()
    {
        m_db = m_dir.filePath(QStringLiteral("Velquist.db3"));
        m_diary = std::make_unique<Diary>(DataFolder::at(m_dir.path()));
        // The folder row of databaseIsCheckedBeforeUse leaves a directory at the database path,
        // and aNamedPipeIsNotOpened leaves a pipe; both are cleared before CreateDiaryDatabase
        // runs.
        QDir(m_db).removeRecursively();
        QFile::remove(m_db);
        CreateDiaryDatabase(m_db);
    }

    // sqlite_master keeps each statement as it was written, so any change to spacing, types or
    // column order in the schema fails here.
    void schemaTextIsExact()
    {
        QCOMPARE(storedSchema(m_db, "TBdiary"),
                 QStringLiteral("CREATE TABLE TBdiary(DateID VARCHAR(10) PRIMARY KEY,Title "
                                "VARCHAR(200),Diary TEXT,Weather VARCHAR(100),Free VARCHAR(20),"
                                "Feel VARCHAR(4))"));
        QCOMPARE(storedSchema(m_db, "indexDateID"),
                 QStringLiteral("CREATE INDEX indexDateID ON TBdiary(DateID)"));
        sqlite3* db = nullptr;
        sqlite3_open16(m_db.utf16(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                 QByteArray("UTF-16le"));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    // Rows cover quote characters, LIKE wildcards, CRLF breaks, a text shaped like SQL, characters
    // outside the BMP (surrogate pairs in UTF-16), and a 300-character title that is kept whole
    // because SQLite does not enforce the length in VARCHAR(200).
    void textsRoundTripUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QStringLiteral("It's O'Brien's day");
        QTest::newRow("double quote") << QStringLiteral("\"引用\" said");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _done_");
        QTest::newRow("crlf breaks") << QStringLiteral("一行目\r\n二行目\r\n\r\n四行目");
        QTest::newRow("sql lookalike") << QStringLiteral("'); DROP TABLE TBdiary; --");
        QTest::newRow("long title") << QString(300, u'長');
        // A null QString compares equal to an empty one in Qt, so the loop passes for it; the
        // separate check after the loop is what tells '' from NULL.
        QTest::newRow("empty") << QString();
        QTest::newRow("beyond the BMP") << QStringLiteral("絵文字 😀 𠮷");
    }
    void textsRoundTripUnchanged()
    {
        QFETCH(QString, text);
        // All five stored texts get the same value, so one loop over the read row checks every
        // column.
        QVERIFY(
            m_diary->insertDay(QStringLiteral("2024/05/07"), {text, text, text, text, text}).ok());

        const auto read = m_diary->readDay(QStringLiteral("2024/05/07"));
        QVERIFY(read.ok() && read.value());
        for (const std::optional<QString>& field : *read.value())
            QCOMPARE(field, std::optional<QString>(text));
        QVERIFY(!read.value()->at(0)->isNull()); // stored as '' and never as NULL
    }

    // An absent day is a successful read with no value, not an error, so callers must test ok()
    // before looking at value().
    void missingRowIsNoRow()
    {
        const auto read = m_diary->readDay(QStringLiteral("2020/01/02"));
        QVERIFY(read.ok());
        QCOMPARE(read.value(), std::nullopt);
    }

    // The row is inserted behind Diary's back with only DateID set, which leaves every text column
    // NULL. Each column reads as nullopt, unlike the empty strings of the round-trip test.
    void nullColumnsReadAsNull()
    {
        execute(m_db, "INSERT INTO TBdiary(DateID,Title) VALUES('2021/03/04',NULL)");
        const auto read = m_diary->readDay(QStringLiteral("2021/03/04"));
        QVERIFY(read.ok() && read.value());
        for (const std::optional<QString>& field : *read.value())
            QCOMPARE(field, std::nullopt);
    }

    // A folder that does not exist gives SQLITE_CANTOPEN mapped to DiaryFailure::Missing; readDay
    // works on a const Diary.
    void unopenableDatabaseFails()
    {
        const Diary nowhere(DataFolder::at(m_dir.filePath(QStringLiteral("no/such/folder"))));
        const auto read = nowhere.readDay(QStringLiteral("2020/01/02"));
        QVERIFY(!read.ok());
        QCOMPARE(read.error().code, SQLITE_CANTOPEN);
        QCOMPARE(read.error().failure, DiaryFailure::Missing);
    }

    // After the file is deleted, readDay, insertDay and updateDay must each fail with
    // SQLITE_CANTOPEN rather than let SQLite create a fresh empty database; the last check is on
    // the path itself.
    void openingNeverMakesAMissingFile()
    {
        QFile::remove(m_db);
        QCOMPARE(m_diary->readDay(QStringLiteral("2024/05/08")).error().code, SQLITE_CANTOPEN);
        QCOMPARE(m_diary->insertDay(QStringLiteral("2024/05/07"), {}).error().code,
                 SQLITE_CANTOPEN);
        QCOMPARE(
            m_diary->updateDay(QStringLiteral("2024/05/07"), {{QStringLiteral("Title"), QString()}})
                .error()
                .code,
            SQLITE_CANTOPEN);
        QCOMPARE(GetPathKind(m_db), 0);
    }

    // SQLite would wait on a named pipe for a writer that never comes.
    void aNamedPipeIsNotOpened()
    {
        QFile::remove(m_db);
        // mkfifo puts a named pipe where the database was; both readDay and days must refuse it
        // and return.
        QCOMPARE(mkfifo(QFile::encodeName(m_db).constData(), 0600), 0);
        const auto read = m_diary->readDay(QStringLiteral("2024/05/08"));
        QVERIFY(!read.ok());
        QCOMPARE(read.error().code, SQLITE_CANTOPEN);
        QVERIFY(!m_diary->days(QDate(2024, 5, 1), QDate(2024, 5, 31)).ok());
    }

    // A lock shorter than the diary's wait is waited out; a longer one fails as busy at once,
    // without holding up the window.
    void busyDatabaseIsWaitedForBriefly()
    {
        {
            // The lock lasts one twentieth of WindowBusyWaitMs, so both the read and the write get
            // in once it lapses and succeed.
            const HeldDatabaseLock other(m_db, Diary::WindowBusyWaitMs / 20);
            QVERIFY(other.held());
            QVERIFY(m_diary->readDay(QStringLiteral("2024/05/07")).ok());
            QVERIFY(m_diary->insertDay(QStringLiteral("2024/05/07"), {}).ok());
        }
        // The first lock was released at the closing brace. This one lasts 60000 ms, so the read
        // reports SQLITE_BUSY, and the write reports DiaryFailure::Busy as well.
        const HeldDatabaseLock other(m_db, 60000);
        QVERIFY(other.held());
        const auto read = m_diary->readDay(QStringLiteral("2024/05/07"));
        QVERIFY(!read.ok());
        QCOMPARE(read.error().failure, DiaryFailure::Busy);
        QCOMPARE(read.error().code, SQLITE_BUSY);
        const DiaryOutcome written = m_diary->insertDay(QStringLiteral("2024/05/08"), {});
        QVERIFY(!written.ok());
        QCOMPARE(written.error().failure, DiaryFailure::Busy);
    }

    // dayChanged fires once for the insert and once for the update that changed one row, each
    // carrying the DateID. After the table is dropped the failed insert must emit nothing, so the
    // count stays at 2.
    void writesTellTheirDay()
    {
        QSignalSpy changed(m_diary.get(), &Diary::dayChanged);
        QVERIFY(m_diary->insertDay(QStringLiteral("2024/05/07"), {}).ok());
        QCOMPARE(m_diary
                     ->updateDay(QStringLiteral("2024/05/07"),
                                 {{QStringLiteral("Title"), QStringLiteral("題")}})
                     .value(),
                 1);
        execute(m_db, "DROP TABLE TBdiary");
        QVERIFY(!m_diary->insertDay(QStringLiteral("2024/05/08"), {}).ok()); // no change
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[0].at(0).toString(), QStringLiteral("2024/05/07"));
        QCOMPARE(changed[1].at(0).toString(), QStringLiteral("2024/05/07"));
    }

    // setup names a starting state, problem is the expected DiaryDatabaseProblem held as int, and
    // tableMade says whether prepare should have created TBdiary and its index. Only a missing
    // file and an empty file expect the table to be made.
    void databaseIsCheckedBeforeUse_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("problem");
        QTest::addColumn<bool>("tableMade");
        QTest::newRow("missing") << QStringLiteral("missing") << int(DiaryDatabaseProblem::None)
                                 << true;
        QTest::newRow("empty file")
            << QStringLiteral("empty") << int(DiaryDatabaseProblem::None) << true;
        QTest::newRow("diary") << QStringLiteral("diary") << int(DiaryDatabaseProblem::None)
                               << false;
        QTest::newRow("garbage") << QStringLiteral("garbage")
                                 << int(DiaryDatabaseProblem::NotADiaryFile) << false;
        QTest::newRow("all zeros")
            << QStringLiteral("zeros") << int(DiaryDatabaseProblem::NotADiaryFile) << false;
        QTest::newRow("damaged database")
            << QStringLiteral("damaged") << int(DiaryDatabaseProblem::NotADatabase) << false;
        QTest::newRow("no diary table")
            << QStringLiteral("other table") << int(DiaryDatabaseProblem::NoDiaryTable) << false;
        QTest::newRow("a column missing")
            << QStringLiteral("no Feel") << int(DiaryDatabaseProblem::MissingColumn) << false;
        QTest::newRow("folder") << QStringLiteral("folder")
                                << int(DiaryDatabaseProblem::FolderInTheWay) << false;
        QTest::newRow("full disk while creating")
            << QStringLiteral("full disk") << int(DiaryDatabaseProblem::CannotCreate) << false;
    }
    void databaseIsCheckedBeforeUse()
    {
        QFETCH(QString, setup);
        QFETCH(int, problem);
        QFETCH(bool, tableMade);
        QFile::remove(m_db); // init() made a diary
        // QVERIFY and QCOMPARE inside the lambda return only from the lambda, so a failed write
        // marks the test failed while the slot keeps running.
        const auto write = [this](const QByteArray& bytes) {
            QFile file(m_db);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        // The missing and full disk rows match no branch, so both start with no file. The damaged
        // row keeps a genuine 16-byte SQLite header followed by 0xff bytes, which prepare must
        // tell apart from garbage that has no header.
        if (setup == QLatin1String("empty"))
            write(QByteArray());
        else if (setup == QLatin1String("diary"))
            CreateDiaryDatabase(m_db);
        else if (setup == QLatin1String("garbage"))
            write(QByteArray(3000, 'x') + "not a diary");
        else if (setup == QLatin1String("zeros"))
            write(QByteArray(8192, '\0'));
        else if (setup == QLatin1String("damaged"))
            write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff'));
        else if (setup == QLatin1String("other table"))
            execute(m_db, "CREATE TABLE notes(text TEXT)");
        else if (setup == QLatin1String("no Feel"))
            execute(m_db, "CREATE TABLE TBdiary(DateID TEXT,Title TEXT,Diary TEXT,Weather TEXT,"
                          "Free TEXT)");
        else if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(m_db));
        // Read before prepare so that the rows that must not write can be compared byte for byte
        // afterwards; for the missing and folder rows it is empty.
        const QByteArray before = bytesOf(m_db);

        DiaryDatabaseState state;
        if (setup == QLatin1String("full disk")) {
            // The limit holds only inside this block. Every byte prepare tries to write while
            // creating the file fails as on a full disk.
            const FileSizeLimit fullDisk(0);
            state = m_diary->prepare();
        } else {
            state = m_diary->prepare();
        }
        QCOMPARE(int(state.problem), problem);
        // The no Feel setup lacks only Feel, so that is the column prepare must name.
        if (state.problem == DiaryDatabaseProblem::MissingColumn)
            QCOMPARE(state.missingColumn, QStringLiteral("Feel"));
        if (state.problem == DiaryDatabaseProblem::CannotCreate)
            QVERIFY(state.code != SQLITE_OK);
        // Rows that made the table must match the texts of DiaryTableSchema and DiaryIndexSchema;
        // every other row except CannotCreate must leave the file's bytes as they were.
        if (tableMade) {
            QCOMPARE(storedSchema(m_db, "TBdiary"), DiaryTableSchema());
            QCOMPARE(storedSchema(m_db, "indexDateID"), DiaryIndexSchema());
        } else if (state.problem != DiaryDatabaseProblem::CannotCreate) {
            QCOMPARE(bytesOf(m_db), before); // what is there is only read
        }
        if (state.problem == DiaryDatabaseProblem::CannotCreate)
            QVERIFY(QFileInfo(m_db).size() == 0); // nothing half-made: the next start retries
    }

    void creationReportsItsFailure()
    {
        // A missing folder is not made.
        Diary nowhere(DataFolder::at(m_dir.filePath(QStringLiteral("no/such/folder"))));
        // The check after prepare looks at the outermost missing level of the path, so no part of
        // the chain was created.
        const DiaryDatabaseState state = nowhere.prepare();
        QCOMPARE(state.problem, DiaryDatabaseProblem::CannotCreate);
        QCOMPARE(state.code, SQLITE_CANTOPEN);
        QVERIFY(!QDir(m_dir.filePath(QStringLiteral("no"))).exists());
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, which is enough for QSignalSpy, and runs the
// private slots in declaration order.
QTEST_GUILESS_MAIN(DiaryTableTest)
#include "tst_diary_table.moc"
