/*
 * Tests DaySession, which holds one day of a Diary for editing: open reports whether the row was
 * found, missing or unreadable, and an unreadable day is forced read-only so that a save cannot
 * replace an entry never read. Each test starts from a database recreated by init, usually seeded
 * with windowsDay, and several change the file behind the session with raw SQLite to stand for
 * other writers, dropped tables or locks. Edits are tracked per field against the stored texts;
 * save inserts or updates, writes only changed columns and keeps the edits when it fails; the
 * recovery copy carries unsaved texts into a later session.
 */
#include "store/DatabaseErrorText.h"
#include "store/DaySession.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/HeldDatabaseLock.h"
#include "support/StoredColumns.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// The one DateID that every test opens, seeds and reads back.
const QString day = QStringLiteral("2024/05/07");

// Uses its own SQLite connection, so the change happens outside the Diary as another program's
// would. A failing QCOMPARE here returns only from this helper; the test goes on with the failure
// recorded.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open16(path.utf16(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The five columns as a Windows-era diary may hold them.
StoredTexts windowsDay()
{
    // Values in field order Title, Diary, Weather, Free, Feel: a body with CR LF breaks and a
    // final one, a NULL weather, an empty but non-NULL free text, and a feel padded with a tab and
    // an ideographic space so that any trimming or NULL-to-empty change would show.
    return {QStringLiteral("題"), QStringLiteral("一行目\r\n二行目\r\n"), std::nullopt, QString(),
            QStringLiteral("\t良\u3000")};
}

std::optional<QByteArray> bytesOf(const QString& text)
{
    // Raw UTF-16 code units in the machine's byte order, without a terminator, as StoredBytes
    // gives them; wrapped in an optional so it compares directly with a column read, where nullopt
    // stands for NULL.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()),
                      text.size() * qsizetype(sizeof(char16_t)));
}

} // namespace

class DaySessionTest : public QObject
{
    Q_OBJECT
private:
    // Shared by all test functions; init deletes and recreates the database file inside it before
    // each one.
    QTemporaryDir m_dir;
    QString m_db;
    // Rebuilt in init, so no test sees a Diary left over from the previous one.
    std::unique_ptr<Diary> m_diary;

    // Reads one column of the row for day straight from the file, bypassing the session, so the
    // test sees what was really written.
    std::optional<QByteArray> column(const char* name) const
    {
        return StoredBytes(m_db, day, QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        m_db = m_dir.filePath(QStringLiteral("Velquist.db3"));
        m_diary = std::make_unique<Diary>(DataFolder::at(m_dir.path()));
        // The file may remain from the previous test with rows inserted or its table dropped.
        QFile::remove(m_db);
        QCOMPARE(CreateDiaryDatabase(m_db), SQLITE_OK);
    }

    void openingReadsTheDayAsStored_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("load");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("mode");
        QTest::newRow("row") << QStringLiteral("row") << int(DayLoad::RowFound) << 0
                             << int(EditMode::Editable);
        QTest::newRow("no row") << QString() << int(DayLoad::NoRow) << 0 << int(EditMode::Editable);
        // A missing file is not created by opening: the load fails with SQLITE_CANTOPEN and the
        // day is read-only although Editable was asked.
        QTest::newRow("no database") << QStringLiteral("missing") << int(DayLoad::Failed)
                                     << SQLITE_CANTOPEN << int(EditMode::ReadOnly);
        QTest::newRow("no table") << QStringLiteral("drop") << int(DayLoad::Failed) << SQLITE_ERROR
                                  << int(EditMode::ReadOnly);
    }
    void openingReadsTheDayAsStored()
    {
        QFETCH(QString, setup);
        QFETCH(int, load);
        QFETCH(int, error);
        QFETCH(int, mode);
        if (setup == QStringLiteral("row"))
            QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        else if (setup == QStringLiteral("missing"))
            QFile::remove(m_db);
        else if (setup == QStringLiteral("drop"))
            execute(m_db, "DROP TABLE TBdiary");

        DaySession session(*m_diary);
        // Editable is always asked; the mode column is what the session actually grants.
        QCOMPARE(int(session.open(day, EditMode::Editable)), load);
        QCOMPARE(session.dateId(), day);
        QCOMPARE(session.loadError(), error);
        QCOMPARE(int(session.editMode()), mode);
        QVERIFY(!session.hasUnsavedChanges());
        if (setup == QStringLiteral("row")) {
            const StoredTexts stored = windowsDay();
            for (DayField field : AllDayFields)
                QCOMPARE(session.stored(field), stored[int(field)]);
            QCOMPARE(session.shownText(DayField::Weather), QString()); // NULL shows empty
        } else {
            for (DayField field : AllDayFields)
                QCOMPARE(session.text(field), QString());
        }
        // A day that could not be read may not be made editable: a save would replace it.
        session.setEditMode(EditMode::Editable);
        QCOMPARE(int(session.editMode()), mode);
    }

    void failedDayBecomesEditableOnceReadAgain()
    {
        QFile::remove(m_db);
        DaySession session(*m_diary);
        QCOMPARE(session.open(day, EditMode::Editable), DayLoad::Failed);
        // An edit in read-only mode is not taken, so there is nothing to save and the unread day
        // is left alone.
        session.edit(DayField::Title, QStringLiteral("x"));
        QVERIFY(!session.hasUnsavedChanges());
        QCOMPARE(session.save().kind, DaySave::NothingToSave);
        // Reading again while the file is still missing fails again and stays read-only.
        QCOMPARE(session.reread(), DayLoad::Failed);
        QCOMPARE(session.editMode(), EditMode::ReadOnly);

        QCOMPARE(CreateDiaryDatabase(m_db), SQLITE_OK);
        // Once the file exists, NoRow is a successful read and the Editable mode asked at open
        // comes back.
        QCOMPARE(session.reread(), DayLoad::NoRow);
        QCOMPARE(session.editMode(), EditMode::Editable);
    }

    // A day that another program keeps locked past the wait is never left editable: a save
    // would replace its entry. Once the lock is gone it is read again.
    void lockedDayIsReadOnlyUntilReadAgain()
    {
        QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        DaySession session(*m_diary);
        {
            // The lock lives only in this block, so it is held while open waits and released
            // before reread.
            const HeldDatabaseLock other(m_db, 60000);
            QVERIFY(other.held());
            QCOMPARE(session.open(day, EditMode::Editable), DayLoad::Failed);
        }
        QCOMPARE(session.loadError(), SQLITE_BUSY);
        QCOMPARE(session.editMode(), EditMode::ReadOnly);
        // Nothing was read, so the fields are empty rather than holding stale text.
        QCOMPARE(session.text(DayField::Title), QString());
        QCOMPARE(session.reread(), DayLoad::RowFound);
        QCOMPARE(session.editMode(), EditMode::Editable);
        QCOMPARE(session.text(DayField::Title), QStringLiteral("題"));
    }

    // The diary changed under the open day (a restore, another writer): the stored texts are
    // the new ones, and what the user typed stays typed wherever it still differs.
    void refreshKeepsWhatWasTyped()
    {
        QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        DaySession session(*m_diary);
        session.open(day, EditMode::Editable);
        session.edit(DayField::Title, QStringLiteral("打ちかけ"));
        session.edit(DayField::Weather, QStringLiteral("雨"));
        // Changes the row behind the session: a new body, and the weather set to exactly what was
        // typed.
        execute(m_db, "UPDATE TBdiary SET Diary='復元', Weather='雨'");
        QCOMPARE(session.refresh(), DayLoad::RowFound);
        QCOMPARE(session.text(DayField::Diary), QStringLiteral("復元"));
        QCOMPARE(session.text(DayField::Title), QStringLiteral("打ちかけ"));
        QVERIFY(session.isChanged(DayField::Title));
        QVERIFY(!session.isChanged(DayField::Weather)); // typed as it is now stored
        QCOMPARE(session.editMode(), EditMode::Editable);

        QFile::remove(m_db);
        // With the file gone the refresh fails and forces read-only, but the typed title stays in
        // the session.
        QCOMPARE(session.refresh(), DayLoad::Failed);
        QCOMPARE(session.editMode(), EditMode::ReadOnly);
        QCOMPARE(session.text(DayField::Title), QStringLiteral("打ちかけ")); // not lost
    }

    void aFieldIsChangedOnlyWhileItDiffersFromTheStoredText()
    {
        QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        DaySession session(*m_diary);
        session.open(day, EditMode::Editable);

        session.edit(DayField::Title, QStringLiteral("題!"));
        QVERIFY(session.isChanged(DayField::Title));
        QVERIFY(session.hasUnsavedChanges());
        QCOMPARE(session.text(DayField::Title), QStringLiteral("題!"));
        // Typing the stored text back clears the change, since changed means differing from the
        // stored text, not having been edited.
        session.edit(DayField::Title, QStringLiteral("題")); // typed back
        QVERIFY(!session.hasUnsavedChanges());
        // The body as the view hands it back, CR LF for every break, counts as unchanged.
        session.edit(DayField::Diary, QStringLiteral("一行目\r\n二行目\r\n"));
        QVERIFY(!session.hasUnsavedChanges());

        // Read-only, typing is not taken; "No" to the prompt lets the typed text go.
        session.edit(DayField::Feel, QStringLiteral("悪"));
        // The feel was typed while editable, so unsaved changes remain after switching; the free
        // text typed after the switch is dropped.
        session.setEditMode(EditMode::ReadOnly);
        session.edit(DayField::Free, QStringLiteral("無視"));
        QVERIFY(!session.isChanged(DayField::Free));
        QVERIFY(session.hasUnsavedChanges());
        // Discard drops all typed text and returns every field to its stored value.
        session.discard();
        QVERIFY(!session.hasUnsavedChanges());
        QCOMPARE(session.text(DayField::Feel), QStringLiteral("\t良\u3000"));
        QCOMPARE(session.save().kind, DaySave::NothingToSave);
    }

    void shownBodyHasCrLfBreaks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("LF") << QStringLiteral("a\nb\n\n") << QStringLiteral("a\r\nb\r\n\r\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
        // CR CR LF is a lone CR followed by a CR LF, so it becomes two breaks.
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\r\n\r\nb");
        // The Unicode line and paragraph separators become CR LF as well.
        QTest::newRow("separators")
            << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a\r\nb\r\nc");
        // Tabs, ideographic and no-break spaces are not breaks and pass through unchanged.
        QTest::newRow("tab and spaces")
            << QStringLiteral("\ta\u3000\u00a0") << QStringLiteral("\ta\u3000\u00a0");
    }
    void shownBodyHasCrLfBreaks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(WithCrLfBreaks(stored), shown);
    }

    void firstSaveInsertsEmptyTextsNeverNull()
    {
        DaySession session(*m_diary);
        session.open(day, EditMode::Editable);
        // No row exists yet, so this first save has to insert.
        session.edit(DayField::Diary, QStringLiteral("本文\r\n"));
        const DaySave saved = session.save();
        QCOMPARE(saved.kind, DaySave::Inserted);
        QVERIFY(saved.saved());
        QVERIFY(!session.hasUnsavedChanges());
        // After the insert the session knows the row exists, so the next save below is an update.
        QCOMPARE(session.loadState(), DayLoad::RowFound);
        QCOMPARE(column("Diary"), bytesOf(QStringLiteral("本文\r\n")));
        // Untouched columns are written as empty text, which reads back as an empty byte array,
        // not as NULL.
        for (const char* name : {"Title", "Weather", "Free", "Feel"})
            QCOMPARE(column(name), std::optional<QByteArray>(QByteArray()));

        // The next save of the same day is an update.
        session.edit(DayField::Title, QStringLiteral("二度目"));
        QCOMPARE(session.save().kind, DaySave::Updated);
        QCOMPARE(column("Title"), bytesOf(QStringLiteral("二度目")));
    }

    void updateRewritesOnlyTheChangedColumns()
    {
        QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        // The body's bytes before the save, to prove the update does not rewrite them.
        const std::optional<QByteArray> body = column("Diary");
        DaySession session(*m_diary);
        session.open(day, EditMode::Editable);
        session.edit(DayField::Title, QStringLiteral("新しい題"));
        QCOMPARE(session.save().kind, DaySave::Updated);

        QCOMPARE(column("Title"), bytesOf(QStringLiteral("新しい題")));
        QCOMPARE(column("Diary"), body); // its final CR LF included
        // Weather stays NULL, not turned into empty text, since only the changed title is written.
        QCOMPARE(column("Weather"), std::nullopt);
        QCOMPARE(column("Free"), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(column("Feel"), bytesOf(QStringLiteral("\t良\u3000")));
        // The saved text becomes the new stored text, so it no longer counts as changed.
        QCOMPARE(session.stored(DayField::Title),
                 std::optional<QString>(QStringLiteral("新しい題")));
    }

    void rowThatVanishedIsWrittenAgainWithItsStoredTexts()
    {
        QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        DaySession session(*m_diary);
        session.open(day, EditMode::Editable);
        // Deletes the row after it was read; the save, still reported as Updated, writes the whole
        // row again from the stored texts plus the change, keeping the NULL weather.
        execute(m_db, "DELETE FROM TBdiary");
        session.edit(DayField::Feel, QStringLiteral("可"));
        QCOMPARE(session.save().kind, DaySave::Updated);
        QCOMPARE(column("Feel"), bytesOf(QStringLiteral("可")));
        QCOMPARE(column("Diary"), bytesOf(QStringLiteral("一行目\r\n二行目\r\n")));
        QCOMPARE(column("Weather"), std::nullopt);
    }

    void failedSaveKeepsTheChanges_data()
    {
        QTest::addColumn<bool>("hadRow");
        QTest::addColumn<int>("kind");
        QTest::newRow("insert") << false << int(DaySave::InsertFailed);
        QTest::newRow("update") << true << int(DaySave::UpdateFailed);
    }
    void failedSaveKeepsTheChanges()
    {
        QFETCH(bool, hadRow);
        QFETCH(int, kind);
        if (hadRow)
            QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        DaySession session(*m_diary);
        session.open(day, EditMode::Editable);
        // Dropping the table after open makes the save fail, as an insert or an update depending
        // on whether the row was found at open.
        execute(m_db, "DROP TABLE TBdiary");
        session.edit(DayField::Title, QStringLiteral("消えては困る"));
        const DaySave failed = session.save();
        QCOMPARE(int(failed.kind), kind);
        QCOMPARE(failed.code, SQLITE_ERROR);
        QVERIFY(!failed.saved());
        QVERIFY(session.hasUnsavedChanges());
        QCOMPARE(session.text(DayField::Title), QStringLiteral("消えては困る"));
    }

    // What a user meets when a save fails, with the words its message gives: another program
    // holds the database, the data folder may not be written (SQLite cannot make its journal
    // there), the disk is full (here only the code: a test cannot fill a disk).
    void failedSaveIsNamed_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("busy database") << QStringLiteral("busy") << SQLITE_BUSY
                                       << QStringLiteral("日記が他のプログラムで使用中です");
        QTest::newRow("read-only folder")
            << QStringLiteral("read-only folder") << SQLITE_READONLY
            << QStringLiteral("データベースかそのフォルダが読み出し専用で、書き込めません");
        QTest::newRow("full disk")
            << QString() << SQLITE_FULL << QStringLiteral("ディスクに空きがありません");
        QTest::newRow("extended code")
            << QString() << SQLITE_IOERR_WRITE << QStringLiteral("入出力エラーです");
        QTest::newRow("rare code") << QString() << SQLITE_MISMATCH
                                   << QStringLiteral("datatype mismatch"); // SQLite's own words
    }
    void failedSaveIsNamed()
    {
        QFETCH(QString, cause);
        QFETCH(int, code);
        QFETCH(QString, reason);
        // Builds its own Diary on the folder of the given database, so it can run in another
        // process against a folder other than m_dir.
        const auto saveEdited = [](const QString& database) {
            Diary diary(DataFolder::at(QFileInfo(database).path()));
            DaySession session(diary);
            session.open(day, EditMode::Editable);
            session.edit(DayField::Title, QStringLiteral("題"));
            return session.save().code;
        };
        // Rows without a cause only check the message for a given code; the busy and read-only
        // cases produce the code by a real save.
        int saved = code;
        if (cause == QStringLiteral("busy")) {
            DaySession session(*m_diary);
            session.open(day, EditMode::Editable);
            session.edit(DayField::Title, QStringLiteral("題"));
            // Taken after open and edit, so only the save meets the lock.
            const HeldDatabaseLock other(m_db, 60000);
            QVERIFY(other.held());
            saved = session.save().code;
        } else if (cause == QStringLiteral("read-only folder")) {
            // Root writes any folder: the save runs as an ordinary user.
            const std::unique_ptr<QTemporaryDir> scratch = MakeSharedScratch();
            QVERIFY(scratch);
            // The folder and its database are made while still privileged, before ownership is
            // handed over.
            const QString folder = scratch->filePath(QStringLiteral("Velquist"));
            QVERIFY(QDir().mkpath(folder));
            const QString database = folder + QStringLiteral("/Velquist.db3");
            QCOMPARE(CreateDiaryDatabase(database), SQLITE_OK);
            QVERIFY(HandToUnprivilegedUser(scratch->path()));
            // Leaving the owner only read and execute rights on the folder stops SQLite from
            // creating its journal beside the database.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            const std::optional<QByteArray> report =
                RunUnprivileged([&] { return QByteArray::number(saveEdited(database)); });
            // Write access is restored before the report is checked, so a failed check does not
            // leave an unwritable folder behind.
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(report);
            saved = report->toInt();
        }
        // Only the low byte, SQLite's primary result code, is compared, since a real save may
        // return an extended code of the same kind.
        QCOMPARE(saved & 0xff, code & 0xff);
        // The text is looked up from the full code: an extended code such as SQLITE_IOERR_WRITE
        // gets the text of its primary code, and codes without a text of their own give SQLite's
        // wording.
        QCOMPARE(DatabaseErrorText(saved), reason);
    }

    void columnsAreWrittenByName()
    {
        // Another program's table: its own column first, the diary's in another order.
        QFile::remove(m_db);
        // A foreign column first and the diary's columns in another order, so reading or writing
        // by position would mix up the texts.
        execute(m_db, "CREATE TABLE TBdiary(Mood TEXT,Feel TEXT,Weather TEXT,DateID TEXT "
                      "PRIMARY KEY,Free TEXT,Diary TEXT,Title TEXT)");
        execute(m_db, "INSERT INTO TBdiary VALUES('good','f4','rain','2024/05/07','f3','body',"
                      "'title')");
        // The diary accepts this table as it is.
        QCOMPARE(m_diary->prepare().problem, DiaryDatabaseProblem::None);
        DaySession session(*m_diary);
        QCOMPARE(session.open(day, EditMode::Editable), DayLoad::RowFound);
        // The free text is found by column name although it sits in the fifth position.
        QCOMPARE(session.text(DayField::Free), QStringLiteral("f3"));
        session.edit(DayField::Title, QStringLiteral("new title"));
        QCOMPARE(session.save().kind, DaySave::Updated);
        QCOMPARE(column("Title"), bytesOf(QStringLiteral("new title")));
        QCOMPARE(column("Diary"), bytesOf(QStringLiteral("body")));
        // The foreign column keeps its value through the update.
        QCOMPARE(column("Mood"), bytesOf(QStringLiteral("good")));
    }

    void recoveryCopyHoldsTheTextsAsTheyAreNow()
    {
        QCOMPARE(InsertStoredTexts(m_db, day, windowsDay()).code, SQLITE_DONE);
        DaySession session(*m_diary);
        // Opened read-only; the recovery copy is still taken from the stored texts.
        session.open(day, EditMode::ReadOnly);
        const DiaryEntry unchanged = session.unsavedCopy();
        QCOMPARE(unchanged.dateId, day);
        QCOMPARE(unchanged.diary, QStringLiteral("一行目\r\n二行目\r\n"));
        // A copy of the unchanged texts is not different, so it would not be offered for recovery.
        QVERIFY(!session.differsFrom(unchanged));

        session.setEditMode(EditMode::Editable);
        session.edit(DayField::Weather, QStringLiteral("晴"));
        const DiaryEntry copy = session.unsavedCopy();
        QCOMPARE(copy.weather, QStringLiteral("晴"));
        QCOMPARE(copy.title, QStringLiteral("題"));
        QVERIFY(session.differsFrom(copy));

        // Taken back at the next start, only what differs counts as typed.
        DaySession next(*m_diary);
        next.open(day, EditMode::ReadOnly);
        DiaryEntry withLfBody = copy;
        // The same body with LF breaks, as it may come back from a recovery copy, still matches
        // the stored CR LF body.
        withLfBody.diary = QStringLiteral("一行目\n二行目\n");
        QVERIFY(next.differsFrom(withLfBody));
        // Taking the copy back makes the day editable and marks as changed only the fields that
        // differ from the stored texts.
        next.takeRecovered(withLfBody);
        QCOMPARE(next.editMode(), EditMode::Editable);
        QVERIFY(next.isChanged(DayField::Weather));
        QVERIFY(!next.isChanged(DayField::Diary));
        QVERIFY(!next.isChanged(DayField::Title));
        withLfBody.weather.clear();
        QVERIFY(!next.differsFrom(withLfBody)); // nothing different: never offered

        // An empty copy of a day with no row holds nothing either.
        DaySession empty(*m_diary);
        empty.open(QStringLiteral("2024/05/08"), EditMode::Editable);
        DiaryEntry blank;
        blank.dateId = QStringLiteral("2024/05/08");
        // A blank copy for a day with no row matches the empty texts that day shows.
        QVERIFY(!empty.differsFrom(blank));
    }
};

QTEST_MAIN(DaySessionTest)
#include "tst_day_session.moc"
