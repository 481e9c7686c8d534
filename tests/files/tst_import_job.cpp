// Writing an import into the diary: nothing written over, the preview's counts, one transaction
// after a checked copy of the diary, attachments into the days' folders only, and a stop or a
// failure at any step leaving the diary and its folders as they were.
#include "GeneratedImport.h"
#include "TreeFixture.h"
#include "common/Dates.h"
#include "files/ImportJob.h"
#include "files/ImportPreview.h"
#include "files/SafetyCopyFolders.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/FixedClock.h"
#include "support/HeldDatabaseLock.h"
#include "support/StoredColumns.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

using Texts = StoredTexts;

// Every row as stored: DateID and the five columns' bytes, NULL told apart.
QStringList Rows(const QString& database)
{
    QStringList rows;
    sqlite3* db = nullptr;
    // Read-write, so that a journal a killed write left is rolled back as the next use would.
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT DateID, Title, Diary, Weather, Free, Feel FROM TBdiary ORDER BY "
                       "DateID",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < 6; ++column)
            row.append(sqlite3_column_type(statement, column) == SQLITE_NULL
                           ? QStringLiteral("<NULL>")
                           : QString::fromUtf8(reinterpret_cast<const char*>(
                                 sqlite3_column_text(statement, column))));
        rows.append(row.join(QLatin1Char('|')));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

ImportedDay Day(QDate date, const QString& title, const QString& body, const QString& weather = {},
                const QString& free = {})
{
    ImportedDay day;
    day.date = date;
    day.title = title;
    day.diary = body;
    day.weather = weather;
    day.free = free;
    return day;
}

const QString Separator = s(u"──────── 取り込み：RedNotebook ────────");

} // namespace

Q_DECLARE_METATYPE(StoredTexts)
Q_DECLARE_METATYPE(ImportChoice)
Q_DECLARE_METATYPE(ImportStep)

class ImportJobTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<Diary> m_diary;
    QString m_data;
    QString m_safety;
    QString m_photo; // a file to attach

    QString database() const { return m_data + QStringLiteral("/Velquist.db3"); }

    // The diary's own days: one with text, one row without any, NULL in its free fields.
    void fillDiary()
    {
        QCOMPARE(
            InsertStoredTexts(database(), QStringLiteral("2024/01/01"),
                              {s(u"元日"), s(u"初詣。\n"), s(u"晴れ"), std::nullopt, std::nullopt})
                .code,
            SQLITE_DONE);
        QCOMPARE(InsertStoredTexts(database(), QStringLiteral("2024/01/02"),
                                   {QString(), QString(), std::nullopt, std::nullopt, QString()})
                     .code,
                 SQLITE_DONE);
    }

    ImportedDiary source() const
    {
        ImportedDiary diary;
        diary.format = ImportFormat::RedNotebook;
        diary.days = {Day({2024, 1, 1}, s(u"旅行"), s(u"京都へ。\r\n寒い。"), s(u"雪"), s(u"旅")),
                      Day({2024, 1, 2}, s(u"二日"), s(u"書き初め")),
                      Day({2024, 1, 3}, s(u"三日"), s(u"本文"))};
        diary.days[0].attachments = {{QStringLiteral("a.jpeg"), QFile::encodeName(m_photo), {}, 3}};
        diary.days[2].attachments = {{QStringLiteral("c.jpeg"), QFile::encodeName(m_photo), {}, 3}};
        return diary;
    }

    // What the data folder holds besides the database, and the database's rows.
    QPair<QMap<QString, QByteArray>, QStringList> state() const
    {
        QMap<QString, QByteArray> files = ContentSnapshot(m_data);
        for (const QString& name : files.keys()) {
            if (name.contains(QStringLiteral("Velquist.db3")))
                files.remove(name);
        }
        return {files, Rows(database())};
    }

    QStringList keptFolders() const { return ListKeptDatabases(m_safety).keys(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(ScratchTemplate());
        QVERIFY(m_dir->isValid());
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 1), QTime(9, 5, 7)));
        m_data = m_dir->filePath(QStringLiteral("data"));
        m_safety = m_dir->filePath(QStringLiteral("share/Velquist/safety"));
        m_photo = m_dir->filePath(QStringLiteral("photo.jpeg"));
        WriteFile(m_photo, "JPG");
        QVERIFY(QDir().mkpath(m_data));
        QCOMPARE(CreateDiaryDatabase(database()), SQLITE_OK);
        m_diary = std::make_unique<Diary>(DataFolder::at(m_data));
    }
    void cleanup()
    {
        m_diary.reset();
        m_clock.reset();
    }

    // Field by field: a field the source leaves empty stays as stored (NULL too), an empty one
    // takes the source's; the body goes below after the separator line, short fields after "、";
    // text that is there already is not added again.
    void joinedTexts_data()
    {
        QTest::addColumn<Texts>("stored");
        QTest::addColumn<Texts>("imported");
        QTest::addColumn<Texts>("joined");
        const std::nullopt_t null = std::nullopt;
        QTest::newRow("empty fields take the source's, NULL stays where it brings nothing")
            << Texts{QString(), null, null, null, QString()}
            << Texts{s(u"題"), s(u"本文"), QString(), QString(), QString()}
            << Texts{s(u"題"), s(u"本文"), null, null, QString()};
        QTest::newRow("body below a separator, short fields after 、")
            << Texts{s(u"元日"), s(u"初詣。"), s(u"晴れ"), null, null}
            << Texts{s(u"旅行"), s(u"京都へ。"), s(u"雪"), s(u"旅"), QString()}
            << Texts{s(u"元日、旅行"), s(u"初詣。\r\n") + Separator + s(u"\r\n京都へ。"),
                     s(u"晴れ、雪"), s(u"旅"), null};
        QTest::newRow("a body's final line break is its own; \\n kept as stored")
            << Texts{null, s(u"一行目\n"), null, null, null}
            << Texts{null, s(u"二行目"), null, null, null}
            << Texts{null, s(u"一行目\n") + Separator + s(u"\r\n二行目"), null, null, null};
        QTest::newRow("what is there already is not added")
            << Texts{s(u"元日、旅行"), s(u"同じ"), s(u"雪"), null, null}
            << Texts{s(u"旅行"), s(u"同じ"), s(u"雪"), QString(), QString()}
            << Texts{s(u"元日、旅行"), s(u"同じ"), s(u"雪"), null, null};
        QTest::newRow("joined before: the second import adds nothing")
            << Texts{null, s(u"自分の\r\n") + Separator + s(u"\r\n取り込んだ"), null, null, null}
            << Texts{null, s(u"取り込んだ"), null, null, null}
            << Texts{null, s(u"自分の\r\n") + Separator + s(u"\r\n取り込んだ"), null, null, null};
        QTest::newRow("a part of a word is not the word")
            << Texts{s(u"旅行記"), null, null, null, null}
            << Texts{s(u"旅行"), null, null, null, null}
            << Texts{s(u"旅行記、旅行"), null, null, null, null};
    }
    void joinedTexts()
    {
        QFETCH(Texts, stored);
        QFETCH(Texts, imported);
        QFETCH(Texts, joined);
        QCOMPARE(JoinedTexts(stored, imported, Separator), joined);
        // Joining is done once: the same source again changes nothing.
        QCOMPARE(JoinedTexts(joined, imported, Separator), joined);
    }

    void previewCountsWhatTheImportWouldDo()
    {
        fillDiary();
        QCOMPARE(InsertStoredTexts(database(), QStringLiteral("2024/01/04"),
                                   {s(u"四日"), s(u"同じ本文"), QString(), QString(), QString()})
                     .code,
                 SQLITE_DONE);
        ImportedDiary diary = source();
        diary.days.prepend(Day({2019, 12, 31}, s(u"大晦日"), s(u"去年")));
        diary.days.append(Day({2024, 1, 4}, s(u"四日"), s(u"同じ本文")));
        diary.days.append(Day({2024, 6, 2}, s(u"予定"), QString()));
        diary.days.append(Day({2030, 1, 1}, s(u"遠い予定"), QString()));

        const DiaryRead<ImportPreview> read =
            PreviewImport(*m_diary, diary, 2020, QDate(2024, 6, 1));
        QVERIFY(read.ok());
        const ImportPreview& preview = read.value();
        QCOMPARE(preview.days, 7);
        QCOMPARE(preview.newDays, 5); // 2019/12/31, the empty 01/02, 01/03 and the two to come
        QCOMPARE(preview.daysWithText, 2);
        QCOMPARE(preview.sameDays, 1);
        QCOMPARE(preview.first, QDate(2019, 12, 31));
        QCOMPARE(preview.last, QDate(2030, 1, 1));
        QCOMPARE(preview.beforeStartYear, QList<QDate>{QDate(2019, 12, 31)});
        QCOMPARE(preview.afterToday, (QList<QDate>{QDate(2024, 6, 2), QDate(2030, 1, 1)}));
        QCOMPARE(preview.attachments, 2);
        QCOMPARE(preview.attachmentsOfDaysWithText, 1);
        // Without a first year, no day lies before it.
        QVERIFY(
            PreviewImport(*m_diary, diary, 0, QDate(2024, 6, 1)).value().beforeStartYear.isEmpty());
    }

    void writesWithoutWritingOver_data()
    {
        QTest::addColumn<ImportChoice>("choice");
        QTest::newRow("join") << ImportChoice::Join;
        QTest::newRow("skip") << ImportChoice::Skip;
    }
    void writesWithoutWritingOver()
    {
        QFETCH(ImportChoice, choice);
        fillDiary();
        // A file of an attachment's name in its day's folder stays as it is.
        WriteFile(m_data + QStringLiteral("/2024_01_03/c.jpeg"), "mine");
        const QStringList before = Rows(database());
        QSignalSpy changed(m_diary.get(), &Diary::daysChanged);
        const ImportedDiary diary = source();

        QList<ImportStep> steps;
        const ImportOutcome outcome =
            ImportJob(*m_diary, diary, m_safety, choice)
                .run([&steps](ImportStep step, qsizetype done, qsizetype total) {
                    if (steps.isEmpty() || steps.last() != step)
                        steps.append(step);
                    return done <= total;
                });
        QCOMPARE(outcome.end, ImportOutcome::End::Done);
        QCOMPARE(steps, (QList<ImportStep>{ImportStep::SafetyCopy, ImportStep::Attachments,
                                           ImportStep::Days}));
        const bool join = choice == ImportChoice::Join;
        QCOMPARE(outcome.newDays, 2);
        QCOMPARE(outcome.joinedDays, join ? 1 : 0);
        QCOMPARE(outcome.skippedDays, join ? 0 : 1);
        QCOMPARE(outcome.sameDays, 0);

        // The day with text keeps it byte for byte, its NULLs too; the empty row is filled.
        const QString first = join ? s(u"2024/01/01|元日、旅行|初詣。\n") + Separator +
                                         s(u"\r\n京都へ。\r\n寒い。|晴れ、雪|旅|<NULL>")
                                   : before.first();
        QCOMPARE(Rows(database()),
                 (QStringList{first, s(u"2024/01/02|二日|書き初め|<NULL>|<NULL>|"),
                              s(u"2024/01/03|三日|本文|||")}));
        QCOMPARE(changed.size(), 1);
        const QStringList changedDays = changed.first().first().toStringList();
        QCOMPARE(changedDays,
                 join ? (QStringList{QStringLiteral("2024/01/01"), QStringLiteral("2024/01/02"),
                                     QStringLiteral("2024/01/03")})
                      : (QStringList{QStringLiteral("2024/01/02"), QStringLiteral("2024/01/03")}));

        // Attachments: into the days written, never over a file; a skipped day gets none.
        QCOMPARE(ReadFile(m_data + QStringLiteral("/2024_01_03/c.jpeg")), QByteArray("mine"));
        QCOMPARE(outcome.attachmentsKept, 1);
        QCOMPARE(outcome.attachmentsCopied, join ? 1 : 0);
        QCOMPARE(QFile::exists(m_data + QStringLiteral("/2024_01_01/a.jpeg")), join);
        if (join)
            QCOMPARE(ReadFile(m_data + QStringLiteral("/2024_01_01/a.jpeg")), QByteArray("JPG"));
        QVERIFY(outcome.attachmentProblems.isEmpty());
        QCOMPARE(Names(m_data).filter(QStringLiteral(".velquist-import")), QStringList());

        // The diary as it was is kept, named for the import, and the restore takes it back.
        QCOMPARE(keptFolders().size(), 1);
        QCOMPARE(outcome.keptAs, keptFolders().first() + QStringLiteral("/Velquist.db3"));
        QVERIFY(outcome.keptAs.contains(QStringLiteral("2024-06-01-090507-before-import")));
        QCOMPARE(Rows(outcome.keptAs), before);

        // The same source again adds nothing.
        const QStringList after = Rows(database());
        m_clock->advanceDays(1);
        const ImportOutcome again = ImportJob(*m_diary, diary, m_safety, choice).run();
        QCOMPARE(again.end, ImportOutcome::End::Done);
        QCOMPARE(Rows(database()), after);
        QCOMPARE(again.newDays, 0);
        QCOMPARE(again.sameDays, join ? 3 : 2);
        QCOMPARE(changed.size(), 1);
    }

    // A stop at any step, and every failure before the days are written, leave the diary, its
    // day folders and the safety folder as they were.
    void stopLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<ImportStep>("step");
        QTest::addColumn<int>("at"); // the progress report of that step to answer false
        QTest::newRow("before the copy") << ImportStep::SafetyCopy << 0;
        QTest::newRow("among the attachments") << ImportStep::Attachments << 1;
        QTest::newRow("first day") << ImportStep::Days << 0;
        QTest::newRow("last day") << ImportStep::Days << 2;
    }
    void stopLeavesEverythingAsItWas()
    {
        QFETCH(ImportStep, step);
        QFETCH(int, at);
        fillDiary();
        const auto before = state();
        QSignalSpy changed(m_diary.get(), &Diary::daysChanged);
        int reports = 0;
        const ImportOutcome outcome = ImportJob(*m_diary, source(), m_safety, ImportChoice::Join)
                                          .run([&](ImportStep reported, qsizetype, qsizetype) {
                                              return reported != step || reports++ != at;
                                          });
        QCOMPARE(outcome.end, ImportOutcome::End::Stopped);
        QVERIFY(outcome.keptAs.isEmpty());
        QCOMPARE(state(), before);
        QVERIFY(keptFolders().isEmpty());
        QCOMPARE(changed.size(), 0);
    }

    void failureLeavesEverythingAsItWas()
    {
        fillDiary();
        const auto before = state();
        using Kind = ImportFailure::Kind;

        ImportedDiary missingPhoto = source();
        missingPhoto.days[2].attachments[0].sourcePath =
            QFile::encodeName(m_dir->filePath(QStringLiteral("gone.jpeg")));
        ImportOutcome outcome =
            ImportJob(*m_diary, missingPhoto, m_safety, ImportChoice::Join).run();
        QCOMPARE(outcome.end, ImportOutcome::End::Failed);
        QCOMPARE(outcome.failure.kind, Kind::AttachmentNotCopied);
        QCOMPARE(outcome.failure.path, m_dir->filePath(QStringLiteral("gone.jpeg")));
        QVERIFY2(outcome.failure.detail.startsWith(s(u"開けません")),
                 qPrintable(outcome.failure.detail));
        QCOMPARE(state(), before);
        QVERIFY(keptFolders().isEmpty());

        outcome = ImportJob(*m_diary, source(), QString(), ImportChoice::Join).run();
        QCOMPARE(outcome.end, ImportOutcome::End::Failed);
        QCOMPARE(outcome.failure.kind, Kind::NoPlaceToKeep);
        QCOMPARE(state(), before);
    }

    // Another program holding the diary when the days are to be written: told as busy, and
    // nothing written.
    void busyDiaryIsToldAndLeftAlone()
    {
        fillDiary();
        const auto before = state();
        Diary impatient(DataFolder::at(m_data), 50);
        std::unique_ptr<HeldDatabaseLock> lock;
        const ImportOutcome outcome =
            ImportJob(impatient, source(), m_safety, ImportChoice::Join)
                .run([&](ImportStep step, qsizetype, qsizetype) {
                    // Taken once the copy is made, before the write begins.
                    if (step == ImportStep::Attachments && !lock)
                        lock = std::make_unique<HeldDatabaseLock>(database(), 60000);
                    return true;
                });
        lock.reset();
        QCOMPARE(outcome.end, ImportOutcome::End::Failed);
        QCOMPARE(outcome.failure.kind, ImportFailure::Kind::DiaryNotWritten);
        QCOMPARE(outcome.failure.error.failure, DiaryFailure::Busy);
        QCOMPARE(state(), before);
        QVERIFY(keptFolders().isEmpty());
    }

    // kill -9 anywhere before the days are committed leaves the diary and its day folders as they
    // were (the hidden staging folder goes with the next import); after it, the days are all in,
    // and importing again puts the attachments in place.
    void killedImportLeavesTheDiaryWhole_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("spilled"); // the write reached the database file already
        QTest::newRow("before the copy") << QStringLiteral("copy") << 0 << false << false;
        QTest::newRow("among the attachments")
            << QStringLiteral("attachments") << 100 << false << false;
        QTest::newRow("first day written") << QStringLiteral("days") << 0 << false << false;
        QTest::newRow("half the days") << QStringLiteral("days") << 1000 << false << true;
        QTest::newRow("last day, before the commit")
            << QStringLiteral("days") << 1999 << false << true;
        QTest::newRow("after the commit") << QStringLiteral("written") << 0 << true << true;
    }
    void killedImportLeavesTheDiaryWhole()
    {
        QFETCH(QString, step);
        QFETCH(int, report);
        QFETCH(bool, committed);
        QFETCH(bool, spilled);
        constexpr int days = 2000;
        QCOMPARE(InsertStoredTexts(
                     database(), QStringLiteral("2020/01/02"),
                     {s(u"自分の日"), s(u"消えない"), std::nullopt, std::nullopt, std::nullopt})
                     .code,
                 SQLITE_DONE);
        WriteFile(m_data + QStringLiteral("/2019_12_31/own.txt"), "own");
        const auto before = state();
        const qint64 sizeBefore = QFileInfo(database()).size();

        QProcess child;
        child.start(
            QStringLiteral(IMPORT_JOB_CHILD),
            {m_data, m_safety, m_photo, QString::number(days), step, QString::number(report)});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Killed in the middle of the write, it left the journal that undoes it.
        QCOMPARE(QFile::exists(database() + QStringLiteral("-journal")),
                 step == QStringLiteral("days"));
        QCOMPARE(QFileInfo(database()).size() > sizeBefore, spilled);

        auto after = state();
        for (const QString& name : after.first.keys()) {
            if (name.startsWith(QStringLiteral("/.velquist-import-")) ||
                name.startsWith(QStringLiteral(".velquist-import-")))
                after.first.remove(name);
        }
        const QString ownDay =
            s(u"2020/01/02|自分の日、題 1|消えない\r\n──────── 取り込み：日付名の"
              u"ファイル ────────\r\n") +
            GeneratedBody(1) + s(u"|<NULL>|<NULL>|<NULL>");
        if (committed) {
            QCOMPARE(after.second.size(), days);
            QCOMPARE(after.second.at(1), ownDay);
        } else {
            QCOMPARE(after, before);
        }

        // The import run again ends the way one that was never killed would.
        const ImportOutcome again =
            ImportJob(*m_diary, GeneratedImport(days, QFile::encodeName(m_photo)), m_safety,
                      ImportChoice::Join)
                .run();
        QCOMPARE(again.end, ImportOutcome::End::Done);
        QCOMPARE(again.sameDays, committed ? days : 0);
        QCOMPARE(again.attachmentsCopied, days / 10);
        const QStringList rows = Rows(database());
        QCOMPARE(rows.size(), days);
        QCOMPARE(rows.at(1), ownDay);
        QCOMPARE(rows.at(days - 1), s(u"2025/06/22|題 1999|") + GeneratedBody(1999) + s(u"|||"));
        QCOMPARE(ReadFile(m_data + QStringLiteral("/2019_12_31/own.txt")), QByteArray("own"));
        QCOMPARE(ReadFile(m_data + QStringLiteral("/2025_06_13/p1990.jpeg")), QByteArray("JPG"));
        QVERIFY(Names(m_data).filter(QStringLiteral(".velquist-import")).isEmpty());
    }

    // A staging folder that an import killed half-way left is swept by the next one.
    void leftoversOfAKilledImportGo()
    {
        WriteFile(m_data + QStringLiteral("/.velquist-import-abc123/2024_01_01/x.jpeg"), "x");
        QCOMPARE(ImportJob(*m_diary, source(), m_safety, ImportChoice::Join).run().end,
                 ImportOutcome::End::Done);
        QCOMPARE(Names(m_data),
                 (QStringList{QStringLiteral("2024_01_01"), QStringLiteral("2024_01_03"),
                              QStringLiteral("Velquist.db3")}));
    }
};

QTEST_GUILESS_MAIN(ImportJobTest)
#include "tst_import_job.moc"
