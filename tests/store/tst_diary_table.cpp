#include "common/Messages.h"
#include "common/PathKind.h"
#include "store/DiaryDatabaseCheck.h"
#include "store/DiaryTable.h"
#include "support/FileSizeLimit.h"
#include "support/HeldDatabaseLock.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Runs one statement on the database outside the program, as another tool would.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open16(path.utf16(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QString storedSchema(const QString& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open16(path.utf16(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name=?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    QString sql;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sql;
}

DiaryEntry entryFor(const QString& dateId)
{
    DiaryEntry entry;
    entry.dateId = dateId;
    return entry;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DiaryTableTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void init()
    {
        m_db = m_dir.filePath(QStringLiteral("Velquist.db3"));
        QDir(m_db).removeRecursively();
        QFile::remove(m_db);
        CreateDiaryDatabase(m_db);
    }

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

    void textsRoundTripUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QStringLiteral("It's O'Brien's day");
        QTest::newRow("double quote") << QStringLiteral("\"引用\" said");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _done_");
        QTest::newRow("crlf breaks") << QStringLiteral("一行目\r\n二行目\r\n\r\n四行目");
        QTest::newRow("sql lookalike") << QStringLiteral("'); DROP TABLE TBdiary; --");
        QTest::newRow("long title") << QString(300, u'長');
        QTest::newRow("empty") << QString();
        QTest::newRow("beyond the BMP") << QStringLiteral("絵文字 😀 𠮷");
    }
    void textsRoundTripUnchanged()
    {
        QFETCH(QString, text);
        DiaryEntry written = entryFor(QStringLiteral("2024/05/07"));
        written.title = text;
        written.diary = text;
        written.weather = text;
        written.free = text;
        written.feel = text;
        QVERIFY(InsertEntry(m_db, written).ok);

        DiaryEntry read;
        QCOMPARE(LoadEntry(m_db, QStringLiteral("2024/05/07"), read).load, DayLoad::RowFound);
        QCOMPARE(read.dateId, QStringLiteral("2024/05/07"));
        for (const QString* field :
             {&read.title, &read.diary, &read.weather, &read.free, &read.feel})
            QCOMPARE(*field, text);
        QVERIFY(!read.title.isNull()); // stored as '' and never as NULL
    }

    void missingRowLeavesTextsAndSetsDateId()
    {
        DiaryEntry entry = entryFor(QStringLiteral("2020/01/01"));
        entry.title = QStringLiteral("cleared by the view, not here");
        QCOMPARE(LoadEntry(m_db, QStringLiteral("2020/01/02"), entry).load, DayLoad::NoRow);
        QCOMPARE(entry.dateId, QStringLiteral("2020/01/02"));
        QCOMPARE(entry.title, QStringLiteral("cleared by the view, not here"));
    }

    void nullColumnsReadAsEmpty()
    {
        execute(m_db, "INSERT INTO TBdiary(DateID,Title) VALUES('2021/03/04',NULL)");
        DiaryEntry entry;
        entry.diary = QStringLiteral("old");
        QCOMPARE(LoadEntry(m_db, QStringLiteral("2021/03/04"), entry).load, DayLoad::RowFound);
        QCOMPARE(entry.title, QString());
        QCOMPARE(entry.diary, QString());
        QCOMPARE(entry.feel, QString());
    }

    void unopenableDatabaseKeepsPreviousDay()
    {
        DiaryEntry entry = entryFor(QStringLiteral("2020/01/01"));
        const QString folder = m_dir.filePath(QStringLiteral("no/such/folder/x.db3"));
        const DayRead result = LoadEntry(folder, QStringLiteral("2020/01/02"), entry);
        QCOMPARE(result.code, SQLITE_CANTOPEN);
        QCOMPARE(entry.dateId, QStringLiteral("2020/01/01"));
    }

    void openingNeverMakesAMissingFile()
    {
        QFile::remove(m_db);
        DiaryEntry entry = entryFor(QStringLiteral("2024/05/07"));
        QCOMPARE(LoadEntry(m_db, QStringLiteral("2024/05/08"), entry).code, SQLITE_CANTOPEN);
        QCOMPARE(InsertEntry(m_db, entry).code, SQLITE_CANTOPEN);
        QCOMPARE(UpdateEntry(m_db, entry).code, SQLITE_CANTOPEN);
        QCOMPARE(GetPathKind(m_db), 0);
    }

    void busyDatabaseIsWaitedFor()
    {
        // The other program ends its write while the load still waits.
        const HeldDatabaseLock other(m_db, 400);
        QVERIFY(other.held());
        DiaryEntry entry;
        QCOMPARE(LoadEntry(m_db, QStringLiteral("2024/05/07"), entry).load, DayLoad::NoRow);
        entry = entryFor(QStringLiteral("2024/05/07"));
        QVERIFY(InsertEntry(m_db, entry).ok);
    }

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
                                 << int(DiaryDatabaseProblem::NotADatabase) << false;
        QTest::newRow("all zeros")
            << QStringLiteral("zeros") << int(DiaryDatabaseProblem::NotADatabase) << false;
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
        const auto write = [this](const QByteArray& bytes) {
            QFile file(m_db);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        if (setup == QLatin1String("empty"))
            write(QByteArray());
        else if (setup == QLatin1String("diary"))
            CreateDiaryDatabase(m_db);
        else if (setup == QLatin1String("garbage"))
            write(QByteArray(3000, 'x') + "not a diary");
        else if (setup == QLatin1String("zeros"))
            write(QByteArray(8192, '\0'));
        else if (setup == QLatin1String("other table"))
            execute(m_db, "CREATE TABLE notes(text TEXT)");
        else if (setup == QLatin1String("no Feel"))
            execute(m_db, "CREATE TABLE TBdiary(DateID TEXT,Title TEXT,Diary TEXT,Weather TEXT,"
                          "Free TEXT)");
        else if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(m_db));
        const QByteArray before = bytesOf(m_db);

        DiaryDatabaseState state;
        if (setup == QLatin1String("full disk")) {
            const FileSizeLimit fullDisk(0);
            state = PrepareDiaryDatabase(m_db);
        } else {
            state = PrepareDiaryDatabase(m_db);
        }
        QCOMPARE(int(state.problem), problem);
        if (state.problem == DiaryDatabaseProblem::MissingColumn)
            QCOMPARE(state.missingColumn, QStringLiteral("Feel"));
        if (state.problem == DiaryDatabaseProblem::CannotCreate)
            QVERIFY(state.code != SQLITE_OK);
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
        // A second creation finds the table there and leaves it alone; a missing folder is
        // not made.
        DiaryEntry entry = entryFor(QStringLiteral("2024/05/07"));
        QVERIFY(InsertEntry(m_db, entry).ok);
        QCOMPARE(CreateDiaryDatabase(m_db), SQLITE_ERROR);
        QCOMPARE(LoadEntry(m_db, entry.dateId, entry).load, DayLoad::RowFound);
        QCOMPARE(CreateDiaryDatabase(m_dir.filePath(QStringLiteral("no/such/folder/x.db3"))),
                 SQLITE_CANTOPEN);
        QVERIFY(!QDir(m_dir.filePath(QStringLiteral("no"))).exists());
    }
};

QTEST_GUILESS_MAIN(DiaryTableTest)
#include "tst_diary_table.moc"
