// Ten thousand generated days of every shape a Windows-era diary may hold are opened, saved
// unchanged and saved again after a change of the title: every column the user did not touch
// must come back byte for byte, from a plain diary and from an encrypted one (where every save
// seals the whole diary to its file). The window's share of the same trip (the fields' own
// handling of the texts) is tried on a few hundred days in tst_day_view_round_trip.
#include "store/DaySession.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/RoundTripEntries.h"
#include "support/SealedFiles.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every save of an encrypted diary seals all of it to its file: one diary of ten thousand days
// would seal 70 GB over the trip, so the encrypted trip takes the same days in diaries of a
// thousand, each sealed over many 64 KiB chunks.
constexpr int DaysPerEncryptedDiary = 1000;

// Opens, saves unchanged and saves with a changed title each of `count` entries from `from`, in a
// diary holding only those, then compares every stored column with what was there before.
void roundTrip(const RoundTripEntries& entries, int from, int count, bool encrypted)
{
    const QString password = QStringLiteral("鍵");
    QTemporaryDir folder(MemoryTempDirTemplate());
    QVERIFY(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("Velquist.db3"));
    QCOMPARE(CreateDiaryDatabase(database), 0);
    QVERIFY(InsertConsecutiveDays(database, entries.firstDay.addDays(from),
                                  entries.rows.mid(from, count)));
    const QList<StoredRow> before = StoredRows(database);
    QCOMPARE(before.size(), count);

    {
        Diary diary(DataFolder::at(folder.path()));
        if (encrypted)
            QVERIFY(diary.encrypt(*DiarySeal::make(password)).ok());
        DaySession session(diary);
        for (int i = from; i < from + count; ++i) {
            const QString dateId = entries.dateId(i);
            QCOMPARE(session.open(dateId, EditMode::Editable), DayLoad::RowFound);
            // As the day view hands the title back: unchanged, nothing to write.
            session.edit(DayField::Title, session.shownText(DayField::Title));
            QCOMPARE(session.save().kind, DaySave::NothingToSave);
            session.edit(DayField::Title, session.shownText(DayField::Title) + QStringLiteral("x"));
            QVERIFY2(session.save().kind == DaySave::Updated, qPrintable(dateId));
        }
    }

    // An encrypted diary is read as someone with its file and password would read it.
    const QString stored = folder.filePath(QStringLiteral("stored.db3"));
    if (encrypted)
        QVERIFY(WritePlainCopy(database, password, stored));
    const QList<StoredRow> after = StoredRows(encrypted ? stored : database);
    QCOMPARE(after.size(), count);
    for (int row = 0; row < count; ++row) {
        const int i = from + row;
        const QString dateId = entries.dateId(i);
        for (int c = 1; c < 5; ++c) {
            QVERIFY2(after[row][c] == before[row][c],
                     qPrintable(dateId + u' ' + RoundTripEntries::columnName(c)));
        }
        const QString typedTitle = entries.rows[i][0].value_or(QString()) + u'x';
        QVERIFY2(after[row][0] == Utf16Bytes(typedTitle), qPrintable(dateId));
    }
}

} // namespace

class DaySessionRoundTripTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetKeyDerivationCost(KeyDerivationCost::Lowest); }

    void untouchedColumnsKeepTheirBytes_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("encrypted") << true;
    }
    void untouchedColumnsKeepTheirBytes()
    {
        QFETCH(bool, encrypted);
        const RoundTripEntries entries(10000);
        auto tellSeed = qScopeGuard(
            [&] { qWarning("entries generated from VELQUIST_ROUND_TRIP_SEED=%u", entries.seed); });
        const int count = int(entries.rows.size());
        const int perDiary = encrypted ? DaysPerEncryptedDiary : count;
        for (int from = 0; from < count; from += perDiary) {
            roundTrip(entries, from, qMin(perDiary, count - from), encrypted);
            if (QTest::currentTestFailed())
                return;
        }
        tellSeed.dismiss();
    }
};

QTEST_GUILESS_MAIN(DaySessionRoundTripTest)
#include "tst_day_session_round_trip.moc"
