/*
 * Checks, key by key, that the Settings accessors give the expected value for a missing file and
 * write each key under its section and name. Each table row pairs a section and key with a sample
 * value, the text expected when the key is missing, and lambdas that turn the typed accessor into
 * text. That way eachKey treats numbers, colours, dates and pairs of flags alike. For each row,
 * eachKey makes a fresh file, reads the missing value, writes the sample, checks the file holds
 * exactly one line under one header, and reads the sample back.
 */
#include "common/ProfileFile.h"
#include "common/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// One key as the file holds it: where, a sample value, and what a missing key reads as. Each
// value is read and written through the facade as text, so one table covers every type.
struct Key
{
    const char* section;
    const char* name;
    QString stored;
    QString whenMissing;
    std::function<QString(const ProfileFile&)> read;
    std::function<bool(ProfileFile&, const QString&)> write;
};

QString number(int value)
{
    return QString::number(value);
}

// Writes the two fields as "atStart-always", so {1, 0} gives "1-0".
QString scheduleOnText(ScheduleOn on)
{
    return QStringLiteral("%1-%2").arg(on.atStart).arg(on.always);
}

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

const QList<Key>& keyTable()
{
    using P = const ProfileFile&;
    using W = ProfileFile&;
    using T = const QString&;
    // The table is built once, on the first call, so eachKey_data and eachKey index the same rows.
    static const QList<Key> table = {
        {"SETUP", "year", QStringLiteral("2009"), QString(), [](P p) { return Settings::year(p); },
         [](W p, T v) { return Settings::setYear(p, v); }},
        {"SETUP", "word", QStringLiteral("v1$salt$hash"), QString(),
         [](P p) { return Settings::word(p); }, [](W p, T v) { return Settings::setWord(p, v); }},
        {"SETUP", "app1", QStringLiteral("D:\\日記\\家計簿.xlsx"), QString(),
         [](P p) { return Settings::launcher(p, 0); },
         [](W p, T v) { return Settings::setLauncher(p, 0, v); }},
        {"SETUP", "app5", QStringLiteral("/home/yamada/表.txt"), QString(),
         [](P p) { return Settings::launcher(p, 4); },
         [](W p, T v) { return Settings::setLauncher(p, 4, v); }},
        {"SETUP", "schedule_on", QStringLiteral("1-0"), QStringLiteral("0-0"),
         [](P p) { return scheduleOnText(Settings::scheduleOn(p)); },
         [](W p, T v) {
             // The first and last characters of "1-0" give the two fields, so this only handles
             // single-digit values.
             return Settings::setScheduleOn(p, {v.left(1).toInt(), v.right(1).toInt()});
         }},
        {"SETUP", "schedule_day", QStringLiteral("5"), QStringLiteral("-4"),
         [](P p) { return number(Settings::scheduleDays(p, -4)); },
         [](W p, T v) { return Settings::setScheduleDays(p, v.toInt()); }},
        {"SETUP", "backup_remind_day", QStringLiteral("14"), QStringLiteral("30"),
         [](P p) { return number(Settings::backupReminderDays(p)); },
         [](W p, T v) { return Settings::setBackupReminderDays(p, v.toInt()); }},
        {"SETUP", "export_format", QStringLiteral("csv"), QString(),
         [](P p) { return Settings::exportFormat(p); },
         [](W p, T v) { return Settings::setExportFormat(p, v); }},
        {"FONT", "face", QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐゴシック"),
         [](P p) { return Settings::fontFace(p); },
         [](W p, T v) { return Settings::setFontFace(p, v); }},
        {"FONT", "size", QStringLiteral("12"), QStringLiteral("11"),
         [](P p) { return Settings::fontSize(p); },
         [](W p, T v) { return Settings::setFontSize(p, v); }},
        {"FONT", "fontcolor", QStringLiteral("255"), QStringLiteral("0"),
         [](P p) { return number(static_cast<int>(Settings::fontColor(p))); },
         [](W p, T v) { return Settings::setFontColor(p, static_cast<ColorRef>(v.toInt())); }},
        {"FONT", "color", QStringLiteral("65280"), QStringLiteral("13163720"),
         [](P p) { return number(static_cast<int>(Settings::bodyColor(p))); },
         [](W p, T v) { return Settings::setBodyColor(p, static_cast<ColorRef>(v.toInt())); }},
        {"BODY", "year_count", QStringLiteral("全"), QString(),
         [](P p) { return Settings::yearCount(p); },
         [](W p, T v) { return Settings::setYearCount(p, v); }},
        {"BODY", "body_width", QStringLiteral("420"), QStringLiteral("300"),
         [](P p) { return number(Settings::bodyWidth(p)); },
         [](W p, T v) { return Settings::setBodyWidth(p, v.toInt()); }},
        {"PATH", "backup", QStringLiteral("D:\\バックアップ"), QString(),
         [](P p) { return Settings::backupLocation(p); },
         [](W p, T v) { return Settings::setBackupLocation(p, v); }},
        {"PATH", "last_backup", QStringLiteral("2024-03-05 06:07:08"), QString(),
         [](P p) { return Settings::lastBackup(p).toString(timeFormat); },
         [](W p, T v) { return Settings::setLastBackup(p, QDateTime::fromString(v, timeFormat)); }},
        {"PATH", "backup_reminded", QStringLiteral("2024-03-05"), QString(),
         [](P p) { return Settings::backupReminded(p).toString(dayFormat); },
         [](W p, T v) { return Settings::setBackupReminded(p, QDate::fromString(v, dayFormat)); }},
    };
    return table;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every key under the section and name, in the letter case, that files written by the Windows
// version hold, with the defaults the program has always read for a missing key.
class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachKey_data()
    {
        QTest::addColumn<int>("row");
        // Each row is named by its key, and no two rows share a name.
        for (int i = 0; i < keyTable().size(); ++i)
            QTest::newRow(keyTable()[i].name) << i;
    }

    void eachKey()
    {
        QFETCH(int, row);
        const Key& key = keyTable()[row];
        // A new folder for each row means the file holds only the key written in that row.
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ProfileFile profile(dir.filePath(QStringLiteral("Velquist.ini")));
        QCOMPARE(key.read(profile), key.whenMissing);

        // If the write fails, QVERIFY2 shows the profile's errorString.
        QVERIFY2(key.write(profile, key.stored), qPrintable(profile.errorString()));
        // A missing file gets just the section header and one key line, each ending in LF.
        const QString expected =
            QStringLiteral("[%1]\n%2=%3\n")
                .arg(QLatin1String(key.section), QLatin1String(key.name), key.stored);
        // Reading the file as UTF-8 matches because a new file holding these samples is written in
        // UTF-8.
        QCOMPARE(QString::fromUtf8(readAll(profile.path())), expected);
        // Reading back through the typed accessor must give exactly the sample text again.
        QCOMPARE(key.read(profile), key.stored);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
