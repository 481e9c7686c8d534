// Generated days of every shape a Windows-era diary may hold go through the real day view and
// are saved unchanged and after a change of the title: every column the user did not touch must
// come back byte for byte. A few hundred days here show the fields' own handling of the texts;
// tst_day_session_round_trip takes ten thousand of them through the day's editing alone.
#include "MainWindowFixture.h"
#include "res/Template102.h"
#include "support/RoundTripEntries.h"
#include "ui/DialogBuilder.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

const QDate today(2026, 12, 16); // the generated days are still to come: they open editable

} // namespace

class DayViewRoundTripTest : public QObject
{
    Q_OBJECT
private slots:
    void untouchedColumnsKeepTheirBytes()
    {
        const RoundTripEntries entries(300);
        auto tellSeed = qScopeGuard(
            [&] { qWarning("entries generated from VELQUIST_ROUND_TRIP_SEED=%u", entries.seed); });
        const QList<RoundTripRow>& rows = entries.rows;
        const int count = int(rows.size());
        const int longBodies = int(std::count_if(rows.begin(), rows.end(), [](const auto& row) {
            return row[1] && row[1]->size() >= 100000;
        }));
        QVERIFY(longBodies >= qMin(3, count));

        MainWindowFixture fixture(today);
        QVERIFY(InsertConsecutiveDays(fixture.databasePath(), entries.firstDay, rows));
        const auto before = StoredRows(fixture.databasePath());
        QCOMPARE(before.size(), count);
        CVelquistDlg& window = fixture.open();
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);

        for (int i = 0; i < count; ++i) {
            window.GoToDay(entries.dateId(i));
            QCOMPARE(window.day().loadState(), DayLoad::RowFound);
            QTest::keyClick(title, Qt::Key_F12); // unchanged: nothing to write
            QVERIFY(!window.HasUnsavedChanges());
            title->end(false);
            QTest::keyClicks(title, QStringLiteral("x"));
            QTest::keyClick(title, Qt::Key_F12);
            QVERIFY2(!window.HasUnsavedChanges(), qPrintable(window.day().dateId()));
        }
        QVERIFY(fixture.messages.shown().isEmpty());

        const auto after = StoredRows(fixture.databasePath());
        QCOMPARE(after.size(), count);
        for (int i = 0; i < count; ++i) {
            const QString dateId = entries.dateId(i);
            for (int c = 1; c < 5; ++c) {
                QVERIFY2(after[i][c] == before[i][c],
                         qPrintable(dateId + u' ' + RoundTripEntries::columnName(c)));
            }
            const QString typedTitle = rows[i][0].value_or(QString()) + QStringLiteral("x");
            QVERIFY2(after[i][0] == Utf16Bytes(typedTitle), qPrintable(dateId));
        }
        tellSeed.dismiss();
    }
};

QTEST_MAIN(DayViewRoundTripTest)
#include "tst_day_view_round_trip.moc"
