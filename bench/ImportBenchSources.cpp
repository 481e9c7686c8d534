/*
 * Writes benchmark import sources, all built from the same day-by-day text made by textOf: one
 * dated entry a day from firstDay. Markdown and CSV go through the program's own exporter.
 * RedNotebook month files, a Lifeograph text file, an Almanah SQLite database, a Day One zip and a
 * daily-notes folder tree are each written by hand in that format's layout. Every writer returns
 * the path an import should open, or an empty string with *error set.
 */
#include "ImportBenchSources.h"

#include "common/Dates.h"
#include "export/DiaryExport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <sqlite3.h>

#include <zip.h>

namespace {

const QDate firstDay(2000, 1, 1);

// About 400 characters over five lines, different every day.
QString textOf(int day)
{
    // Each of the four lines takes the first 60 to 99 characters of the sentence repeated three
    // times. The cut shifts with day and line, so no two neighbouring days match.
    QString text = QStringLiteral("%1日目の日記\n").arg(day + 1);
    const QString line = QStringLiteral("今日は朝から晴れて、公園を散歩した。桜が咲き始めている。");
    for (int i = 0; i < 4; ++i)
        text += line.repeated(3).left(60 + (day + i) % 40) + QLatin1Char('\n');
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The mkpath result is ignored; a missing folder shows up as the open failing below.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    *error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

QString exportSource(const QString& folder, int days, ExportFormat format, QString* error)
{
    QList<DiaryEntry> entries;
    for (int i = 0; i < days; ++i) {
        DiaryEntry day;
        day.dateId = MakeDateId(firstDay.addDays(i));
        day.title = QStringLiteral("%1日目").arg(i + 1);
        // Lines end in CRLF, as in entries the program stores itself.
        day.diary = textOf(i).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // Only every third day has a weather; the rest leave it empty.
        day.weather = i % 3 == 0 ? QStringLiteral("晴れ") : QString();
        entries.append(day);
    }
    ExportTarget target;
    // The file name gets the extension that belongs to the chosen format.
    target.outputPath = folder + QStringLiteral("/diary") + ExportFormatSuffix(format);
    const ExportOutcome outcome = ExportDiary(format, entries, target);
    // Any other end leaves no file path to return, and the exporter's message is passed on.
    if (outcome.end == ExportEnd::Done)
        return target.outputPath;
    *error = outcome.error;
    return QString();
}

// Makes a double-quoted YAML scalar. Newline becomes \n, a quote or backslash gets a backslash
// before it, and anything else is written as UTF-8; e.g. a"b<newline>c becomes "a\"b\nc".
QByteArray yamlQuoted(const QString& text)
{
    QByteArray quoted = "\"";
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            quoted += "\\n";
        else if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\' + QString(c).toUtf8();
        else
            quoted += QString(c).toUtf8();
    }
    return quoted + '"';
}

} // namespace

QString WriteMarkdownSource(const QString& folder, int days, QString* error)
{
    return exportSource(folder, days, ExportFormat::Markdown, error);
}

QString WriteCsvSource(const QString& folder, int days, QString* error)
{
    return exportSource(folder, days, ExportFormat::Csv, error);
}

QString WriteRedNotebookSource(const QString& folder, int days, QString* error)
{
    const QString data = folder + QStringLiteral("/rednotebook");
    // A QMap keeps the months sorted, and each key yyyy-MM becomes one file, e.g. 2000-01.txt.
    QMap<QString, QByteArray> months;
    for (int i = 0; i < days; ++i) {
        const QDate date = firstDay.addDays(i);
        QByteArray& month = months[date.toString(QStringLiteral("yyyy-MM"))];
        // Each day is keyed by its day of the month and holds the quoted text.
        month += QByteArray::number(date.day()) + ":\n  text: " + yamlQuoted(textOf(i)) + "\n";
        // Every fifth day gets a category with a null value.
        if (i % 5 == 0)
            month += "  散歩: null\n";
    }
    for (auto month = months.cbegin(); month != months.cend(); ++month) {
        if (!writeFile(data + u'/' + month.key() + QStringLiteral(".txt"), month.value(), error))
            return QString();
    }
    return data;
}

QString WriteLifeographSource(const QString& folder, int days, QString* error)
{
    QByteArray diary = "LIFEOGRAPHDB\nV 2000\nE n\nId1\n\nID2\nC ADefault\n";
    for (int i = 0; i < days; ++i) {
        const QDate date = firstDay.addDays(i);
        // Packs the date as year<<19 | month<<15 | day<<10 | 1. For 1 January 2000 that is
        // 1,048,576,000 + 32,768 + 1,024 + 1 = 1,048,609,793.
        const quint64 packed = (quint64(date.year()) << 19) | (quint64(date.month()) << 15) |
                               (quint64(date.day()) << 10) | 1;
        // Entry ids start at 10, clear of ids 1 and 2 used in the header.
        diary += "\nID" + QByteArray::number(i + 10) + "\nE ___n" + QByteArray::number(packed) +
                 "\nEc946684800\n";
        // textOf ends in a newline, so the last paragraph written is an empty one.
        for (const QString& paragraph : textOf(i).split(QLatin1Char('\n')))
            diary += "Ep<" + paragraph.toUtf8() + '\n';
    }
    const QString path = folder + QStringLiteral("/bench.diary");
    return writeFile(path, diary, error) ? path : QString();
}

QString WriteAlmanahSource(const QString& folder, int days, QString* error)
{
    const QString path = folder + QStringLiteral("/almanah/diary.db");
    QDir().mkpath(QFileInfo(path).path());
    // An earlier file is removed so that CREATE TABLE does not fail on tables that already exist.
    QFile::remove(path);
    sqlite3* db = nullptr;
    // The BEGIN runs in the same exec as the two CREATE TABLE statements, so every insert below
    // shares one transaction.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db,
                           "CREATE TABLE entries (year INTEGER, month INTEGER, day INTEGER, "
                           "content TEXT, is_important INTEGER, edited_year INTEGER, "
                           "edited_month INTEGER, edited_day INTEGER, version INTEGER DEFAULT 1, "
                           "PRIMARY KEY (year, month, day));"
                           "CREATE TABLE entry_tag (year INTEGER, month INTEGER, day INTEGER, "
                           "tag TEXT); BEGIN",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    // is_important is fixed at 0 and version at 2 in the statement itself, leaving seven values to
    // bind.
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO entries VALUES (?,?,?,?,0,?,?,?,2)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < days; ++i) {
        const QDate date = firstDay.addDays(i);
        // The text is HTML-escaped first and the bold tags are added after, so the tags themselves
        // are not escaped.
        QString text = textOf(i).toHtmlEscaped();
        text.replace(QStringLiteral("公園"), QStringLiteral("<bold>公園</bold>"));
        const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entry "
                                   "xmlns=\"http://www.gnome.org/almanah-diary/entry/2.0/\">" +
                                   text.toUtf8() + "</entry>";
        const int values[] = {date.year(), date.month(), date.day()};
        // Parameters 1 to 3 take the entry's year, month and day, and 5 to 7 the edit date, which
        // is set to the same day.
        for (int v = 0; v < 3; ++v) {
            sqlite3_bind_int(insert, v + 1, values[v]);
            sqlite3_bind_int(insert, v + 5, values[v]);
        }
        // The content is bound as a blob of UTF-8 bytes, and SQLite copies it.
        sqlite3_bind_blob(insert, 4, content.constData(), int(content.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        *error = path + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok ? path : QString();
}

QString WriteDayOneSource(const QString& folder, int days, QString* error)
{
    QJsonArray entries;
    QList<QByteArray> photos;
    for (int i = 0; i < days; ++i) {
        QJsonObject entry;
        // The uuid is the day index in hex, padded with zeros to 32 characters, e.g. day 26 gives
        // …001a.
        entry.insert(QStringLiteral("uuid"), QString::number(i, 16).rightJustified(32, u'0'));
        entry.insert(QStringLiteral("creationDate"),
                     QDateTime(firstDay.addDays(i), QTime(3, 0), Qt::UTC).toString(Qt::ISODate));
        entry.insert(QStringLiteral("timeZone"), QStringLiteral("Asia/Tokyo"));
        entry.insert(QStringLiteral("text"), textOf(i));
        entry.insert(QStringLiteral("tags"), QJsonArray{QStringLiteral("日記")});
        QJsonObject weather;
        weather.insert(QStringLiteral("conditionsDescription"), QStringLiteral("Sunny"));
        weather.insert(QStringLiteral("temperatureCelsius"), 10 + i % 15);
        entry.insert(QStringLiteral("weather"), weather);
        // Every tenth entry gets a small photo whose bytes are "photo N". The entry names the
        // photo by its MD5, and the archive file name below uses the same hash.
        if (i % 10 == 0) {
            photos.append(QByteArray("photo ") + QByteArray::number(i));
            QJsonObject photo;
            photo.insert(QStringLiteral("identifier"), QString::number(i));
            photo.insert(
                QStringLiteral("md5"),
                QString::fromLatin1(
                    QCryptographicHash::hash(photos.last(), QCryptographicHash::Md5).toHex()));
            photo.insert(QStringLiteral("type"), QStringLiteral("jpeg"));
            entry.insert(QStringLiteral("photos"), QJsonArray{photo});
        }
        entries.append(entry);
    }
    QJsonObject journal;
    journal.insert(QStringLiteral("metadata"),
                   QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")}});
    journal.insert(QStringLiteral("entries"), entries);
    const QByteArray json = QJsonDocument(journal).toJson();

    const QString path = folder + QStringLiteral("/dayone.zip");
    // The old archive is removed so that ZIP_CREATE starts from an empty file instead of adding to
    // one.
    QFile::remove(path);
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, nullptr);
    bool ok = archive != nullptr;
    auto add = [&](const QByteArray& name, const QByteArray& bytes) {
        // With freep 0 libzip neither copies nor frees the buffer; it reads from it at zip_close.
        // json and photos stay alive until then.
        zip_source_t* source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ok = ok && zip_file_add(archive, name.constData(), source, 0) >= 0;
    };
    if (ok) {
        add("Journal.json", json);
        for (const QByteArray& photo : photos)
            add("photos/" + QCryptographicHash::hash(photo, QCryptographicHash::Md5).toHex() +
                    ".jpeg",
                photo);
        // zip_close is where the archive is actually written. When it fails, zip_discard frees the
        // archive without writing.
        ok = zip_close(archive) == 0;
        if (!ok)
            zip_discard(archive);
    }
    if (!ok)
        *error = path + QStringLiteral(": the archive could not be written");
    return ok ? path : QString();
}

QString WriteDailyNotesSource(const QString& folder, int days, QString* error)
{
    const QString notes = folder + QStringLiteral("/notes");
    for (int i = 0; i < days; ++i) {
        const QDate date = firstDay.addDays(i);
        // One Markdown file a day, at notes/yyyy/yyyy-MM-dd.md. writeFile creates each year folder
        // as it is needed.
        const QString path =
            notes + date.toString(QStringLiteral("/yyyy/yyyy-MM-dd")) + QStringLiteral(".md");
        if (!writeFile(path, textOf(i).toUtf8(), error))
            return QString();
    }
    return notes;
}
