// What our Markdown and CSV exports write reads back as the same five fields of every day,
// byte for byte (only NULL and empty are one), and an import of it into an empty diary stores
// them so: generated entries of every shape a diary may hold, and the export's own fixture with
// its 100,000-character body.
#include "common/Dates.h"
#include "export/DiaryExport.h"
#include "export/DiaryImport.h"
#include "export/ExportFixture.h"
#include "files/ImportJob.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/EntryGenerator.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes `count` days on consecutive dates from 2027-01-01, with all five text fields taken from
// the seeded generator. The same seed always gives the same entries.
QList<DiaryEntry> generatedDays(int count, quint32 seed)
{
    EntryGenerator generator(seed);
    QList<DiaryEntry> days;
    const QDate first(2027, 1, 1);
    for (int i = 0; i < count; ++i) {
        DiaryEntry day;
        day.dateId = MakeDateId(first.addDays(i));
        QString* const fields[] = {&day.title, &day.diary, &day.weather, &day.free, &day.feel};
        for (int c = 0; c < 5; ++c)
            *fields[c] = generator.column(c == 1).value_or(QString());
        day.loadState = DayLoad::RowFound;
        days.append(day);
    }
    return days;
}

// Exports `days` as `format`, reads the file back and compares every field. `throughWindows`
// turns the file's line ends into CR LF first, as a checkout or a copy on Windows may.
void roundTrip(ExportFormat format, const QList<DiaryEntry>& days, bool throughWindows = false)
{
    // The directory and everything in it are removed when roundTrip returns.
    const QTemporaryDir dir;
    ExportTarget target;
    target.outputPath = dir.filePath(QStringLiteral("diary") + ExportFormatSuffix(format));
    QCOMPARE(ExportDiary(format, days, target).end, ExportEnd::Done);
    // The import functions take the path as native file-name bytes.
    const QByteArray path = QFile::encodeName(target.outputPath);
    if (throughWindows) {
        QFile file(target.outputPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Every LF becomes CR LF, and the file is truncated and rewritten in place with the
        // converted bytes.
        const QByteArray crLf = file.readAll().replace("\n", "\r\n");
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(crLf), crLf.size());
    }
    const ImportFormat expected =
        format == ExportFormat::Csv ? ImportFormat::Csv : ImportFormat::Markdown;
    // The file must be recognised as the format it was exported in before it is read.
    QCOMPARE(RecogniseImport(path), expected);
    const ImportedDiary diary = ReadImport(path);
    QCOMPARE(diary.format, expected);
    // Any place the reader could not read fails the test with that place's description, and the
    // reader must also produce no notes.
    for (const ImportPlace& place : diary.unreadable)
        QFAIL(qPrintable(place.text()));
    QVERIFY(diary.notes.isEmpty());
    // Days must come back in the same number and order, so they are compared index by index.
    QCOMPARE(diary.days.size(), days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        const ImportedDay& read = diary.days[i];
        QCOMPARE(MakeDateId(read.date), days[i].dateId);
        QCOMPARE(read.title, days[i].title);
        QCOMPARE(read.diary, days[i].diary);
        QCOMPARE(read.weather, days[i].weather);
        QCOMPARE(read.free, days[i].free);
        QCOMPARE(read.feel, days[i].feel);
    }

    // Imported into an empty diary, every field is stored as it was exported.
    const DataFolder data = DataFolder::at(dir.filePath(QStringLiteral("data")));
    // A fresh data folder with an empty database is made inside the same temporary directory.
    QVERIFY(QDir().mkpath(data.path()));
    QCOMPARE(CreateDiaryDatabase(data.databaseFile()), SQLITE_OK);
    Diary empty(data);
    const ImportOutcome outcome =
        ImportJob(empty, diary, dir.filePath(QStringLiteral("safety")), ImportChoice::Join).run();
    QCOMPARE(outcome.end, ImportOutcome::End::Done);
    QCOMPARE(outcome.newDays, days.size());
    // The test expects empty range bounds to return every stored day, in date order.
    const DiaryRead<QList<DiaryEntry>> stored = empty.daysInRange(QString(), QString());
    QVERIFY(stored.ok());
    QCOMPARE(stored.value().size(), days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        const DiaryEntry& day = stored.value()[i];
        QCOMPARE(day.dateId, days[i].dateId);
        QCOMPARE(day.title, days[i].title);
        QCOMPARE(day.diary, days[i].diary);
        QCOMPARE(day.weather, days[i].weather);
        QCOMPARE(day.free, days[i].free);
        QCOMPARE(day.feel, days[i].feel);
    }
}

} // namespace

class ExportRoundTripTest : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldComesBack_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("Markdown") << ExportFormat::Markdown;
        QTest::newRow("CSV") << ExportFormat::Csv;
    }
    void everyFieldComesBack()
    {
        QFETCH(ExportFormat, format);
        roundTrip(format, ExportFixture::Days());
        // Markdown alone is also read back after its line ends were turned into CR LF.
        if (format == ExportFormat::Markdown)
            roundTrip(format, ExportFixture::Days(), true);

        // VELQUIST_ROUND_TRIP_COUNT replaces the 10,000 generated days when it is a positive
        // number; zero, a negative value or unreadable text keeps the default.
        const int count = qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_COUNT") > 0
                              ? qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_COUNT")
                              : 10000;
        // Without VELQUIST_ROUND_TRIP_SEED the seed is random, so each run covers different
        // entries.
        const quint32 seed = qEnvironmentVariableIsSet("VELQUIST_ROUND_TRIP_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_SEED"))
                                 : QRandomGenerator::global()->generate();
        // The guard prints the seed when the scope ends, including when a QCOMPARE returns early
        // on a failure. It is dismissed only after a passing round trip, so a failing run can be
        // repeated by setting the variable to the printed value.
        auto tellSeed = qScopeGuard(
            [seed] { qWarning("entries generated from VELQUIST_ROUND_TRIP_SEED=%u", seed); });
        roundTrip(format, generatedDays(count, seed));
        if (!QTest::currentTestFailed())
            tellSeed.dismiss();
    }

    // Texts a hand or a generator rarely makes: markup at the start of every field, the
    // formula guard's apostrophes, lines of blanks, break marks as typed text.
    void awkwardTextsComeBack_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("Markdown") << ExportFormat::Markdown;
        QTest::newRow("CSV") << ExportFormat::Csv;
    }
    void awkwardTextsComeBack()
    {
        QFETCH(ExportFormat, format);
        // Entity-like and backslash sequences, text shaped like a day heading and text shaped like
        // field labels check that the reader takes them as plain text, not as structure.
        const QStringList texts = {QStringLiteral("'=1"),
                                   QStringLiteral("''+2"),
                                   QStringLiteral("'"),
                                   QStringLiteral("-"),
                                   QStringLiteral("- 天候：晴れ"),
                                   QStringLiteral("### x"),
                                   QStringLiteral("## 2024/01/01(月)"),
                                   QStringLiteral("a<br>b"),
                                   QStringLiteral("&#10;&#13;&#32;\\"),
                                   QStringLiteral("\\\\\r\n\\"),
                                   QStringLiteral("  \t "),
                                   QStringLiteral("\r"),
                                   QStringLiteral("\n\n"),
                                   QStringLiteral("\r\n\r\n"),
                                   QStringLiteral("1) 2. x"),
                                   QStringLiteral("\"\",\""),
                                   QStringLiteral("\t=SUM(A1)\r\n@x\n+y\r-z"),
                                   QStringLiteral("枠1：x　枠2：y")};
        QList<DiaryEntry> days;
        QDate date(2024, 1, 1);
        // Each text fills all five fields of its own day, on consecutive dates from 2024-01-01, so
        // the escaping of every field is exercised.
        for (const QString& text : texts) {
            DiaryEntry day;
            day.dateId = MakeDateId(date);
            date = date.addDays(1);
            day.title = text;
            day.diary = text;
            day.weather = text;
            day.free = text;
            day.feel = text;
            days.append(day);
        }
        roundTrip(format, days);
    }
};

QTEST_GUILESS_MAIN(ExportRoundTripTest)
#include "tst_export_round_trip.moc"
