// Generated entries of every shape a Windows-era diary may hold go through the real day view
// and are saved unchanged and after a change of the title: every column the user did not touch
// must come back byte for byte.
#include "MainWindowFixture.h"
#include "common/Dates.h"
#include "res/Template102.h"
#include "support/EntryGenerator.h"
#include "ui/DialogBuilder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

const QDate today(2026, 12, 16);
// Days still to come open editable, so the title can be typed into at once.
const QDate firstDay(2027, 1, 1);
const QStringList columns = {QStringLiteral("Title"), QStringLiteral("Diary"),
                             QStringLiteral("Weather"), QStringLiteral("Free"),
                             QStringLiteral("Feel")};

// Writes the rows in one transaction, as fast as the table takes them.
void insertAll(const QString& path, const QList<StoredTexts>& rows)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open16(path.utf16(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO TBdiary(DateID,Title,Diary,Weather,Free,Feel) "
                       "VALUES(?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        const QString dateId = MakeDateId(firstDay.addDays(i));
        sqlite3_bind_text16(insert, 1, dateId.utf16(), -1, SQLITE_TRANSIENT);
        for (int c = 0; c < 5; ++c) {
            const std::optional<QString>& text = rows[i][c];
            if (text)
                sqlite3_bind_text16(insert, c + 2, text->utf16(),
                                    int(text->size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(insert, c + 2);
        }
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    QCOMPARE(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Every column of every row, as stored bytes (nullopt for NULL), in DateID order.
QList<QList<std::optional<QByteArray>>> snapshot(const QString& path)
{
    QList<QList<std::optional<QByteArray>>> rows;
    sqlite3* db = nullptr;
    sqlite3_open16(path.utf16(), &db);
    sqlite3_stmt* select = nullptr;
    // CAST to BLOB hands back the stored bytes unconverted.
    sqlite3_prepare_v2(db,
                       "SELECT CAST(Title AS BLOB),CAST(Diary AS BLOB),CAST(Weather AS BLOB),"
                       "CAST(Free AS BLOB),CAST(Feel AS BLOB) FROM TBdiary ORDER BY DateID",
                       -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        QList<std::optional<QByteArray>> row;
        for (int c = 0; c < 5; ++c) {
            if (sqlite3_column_type(select, c) == SQLITE_NULL)
                row.append(std::nullopt);
            else
                row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(select, c)),
                                      sqlite3_column_bytes(select, c)));
        }
        rows.append(row);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

} // namespace

class DayViewRoundTripTest : public QObject
{
    Q_OBJECT
private slots:
    void untouchedColumnsKeepTheirBytes()
    {
        const int count = qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_COUNT") > 0
                              ? qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_COUNT")
                              : 10000;
        const quint32 seed = qEnvironmentVariableIsSet("VELQUIST_ROUND_TRIP_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("VELQUIST_ROUND_TRIP_SEED"))
                                 : QRandomGenerator::global()->generate();
        auto tellSeed = qScopeGuard(
            [seed] { qWarning("entries generated from VELQUIST_ROUND_TRIP_SEED=%u", seed); });

        EntryGenerator generator(seed);
        QList<StoredTexts> rows;
        int longBodies = 0;
        for (int i = 0; i < count; ++i) {
            StoredTexts row;
            for (int c = 0; c < 5; ++c)
                row[c] = generator.column(c == 1);
            // A few bodies of 100,000 characters whatever the draw.
            if (i == 7 || i == count / 2 || i == count - 1)
                row[1] = QString(100000 - 2, u'本') + QStringLiteral("\r\n");
            if (row[1] && row[1]->size() >= 100000)
                ++longBodies;
            rows.append(row);
        }
        QVERIFY(longBodies >= qMin(3, count));

        MainWindowFixture fixture(today);
        insertAll(fixture.databasePath(), rows);
        const auto before = snapshot(fixture.databasePath());
        QCOMPARE(before.size(), count);
        CVelquistDlg& window = fixture.open();
        auto* title = FindControl<QLineEdit>(&window, MainId::Title);

        for (int i = 0; i < count; ++i) {
            window.GoToDay(MakeDateId(firstDay.addDays(i)));
            QCOMPARE(window.day().loadState(), DayLoad::RowFound);
            QTest::keyClick(title, Qt::Key_F12); // unchanged: nothing to write
            QVERIFY(!window.HasUnsavedChanges());
            title->end(false);
            QTest::keyClicks(title, QStringLiteral("x"));
            QTest::keyClick(title, Qt::Key_F12);
            QVERIFY2(!window.HasUnsavedChanges(), qPrintable(window.day().dateId()));
        }
        QVERIFY(fixture.messages.shown().isEmpty());

        const auto after = snapshot(fixture.databasePath());
        QCOMPARE(after.size(), count);
        for (int i = 0; i < count; ++i) {
            const QString dateId = MakeDateId(firstDay.addDays(i));
            for (int c = 1; c < 5; ++c) {
                QVERIFY2(after[i][c] == before[i][c],
                         qPrintable(QStringLiteral("%1 %2").arg(dateId, columns[c])));
            }
            const QString typedTitle = rows[i][0].value_or(QString()) + QStringLiteral("x");
            QVERIFY2(after[i][0] == QByteArray(reinterpret_cast<const char*>(typedTitle.utf16()),
                                               typedTitle.size() * qsizetype(sizeof(char16_t))),
                     qPrintable(dateId));
        }
        tellSeed.dismiss();
    }
};

QTEST_MAIN(DayViewRoundTripTest)
#include "tst_day_view_round_trip.moc"
