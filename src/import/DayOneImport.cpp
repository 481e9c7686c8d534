/*
 * Imports a journal export given as a zip archive, the folder it unpacks to, or one .json journal
 * with a photos folder beside it. ReadDayOneExport picks the shape, and that shape's reader
 * collects the journal files. Each journal goes to a JournalReader along with a PhotoLookup that
 * finds photos in the archive or the folder. JournalReader parses the JSON and turns each entry
 * into a dated ImportedEntry with weather, tags and photo attachments. All problems collect in the
 * shared ImportedEntries, so one bad journal, entry or photo does not stop the rest.
 */
#include "import/DayOneImport.h"

#include "files/Paths.h"
#include "files/Subfolders.h"
#include "files/TreeWalks.h"
#include "import/SourceFile.h"
#include "import/SourceText.h"
#include "import/ZipArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace {

// Finds a photo by its file name: from the archive or from the folder beside the journal.
// nullopt with `reason` when it is missing or cannot be taken.
using PhotoLookup =
    std::function<std::optional<ImportAttachment>(const QString& name, QString* reason)>;

// The dot test applies only to FileNameOf(name), not to the folders above it.
bool isJsonName(const QByteArray& name)
{
    return name.toLower().endsWith(".json") && !FileNameOf(name).startsWith('.');
}

// Day One names a photo by the MD5 of its bytes and its type.
std::optional<QString> photoFileName(const QJsonObject& photo)
{
    // Both parts must match narrow patterns in full, so the name built from them holds only hex
    // digits, one dot and letters or digits. It can never contain a slash or start with a dot.
    static const QRegularExpression md5(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    static const QRegularExpression type(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    const QString hash = photo.value(QStringLiteral("md5")).toString();
    const QString kind = photo.value(QStringLiteral("type")).toString();
    if (!md5.match(hash).hasMatch() || !type.match(kind).hasMatch())
        return std::nullopt;
    return hash + QLatin1Char('.') + kind;
}

QString weatherOf(const QJsonObject& entry)
{
    const QJsonObject weather = entry.value(QStringLiteral("weather")).toObject();
    QString text = weather.value(QStringLiteral("conditionsDescription")).toString();
    const QJsonValue celsius = weather.value(QStringLiteral("temperatureCelsius"));
    if (celsius.isDouble()) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // One decimal place: 21.46 becomes 214.6, rounds to 215 and shows as "21.5℃". It follows
        // the conditions text and a space when there is text.
        text += QString::number(qRound(celsius.toDouble() * 10) / 10.0) + QStringLiteral("℃");
    }
    return text;
}

// One instance per journal file, created by readArchive or readJournalFile and used for a single
// read() call.
class JournalReader
{
public:
    JournalReader(QByteArray path, QByteArray bytes, PhotoLookup photos, ImportedEntries& found)
        : m_path(std::move(path)), m_bytes(std::move(bytes)), m_photos(std::move(photos)),
          m_found(found), m_shown(ShownPath(m_path))
    {
    }

    void read()
    {
        ImportPlace failure;
        // Non-UTF-8 bytes are refused here, CP932 included, with DecodeSourceText filling in the
        // place of the failure.
        if (!DecodeSourceText(m_path, m_bytes, Cp932Text::Refused, &failure)) {
            m_found.unreadable.append(failure);
            return;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(m_bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            m_found.unreadable.append(PlaceAtOffset(
                m_path, m_bytes, error.offset,
                QStringLiteral("JSON として読めません（%1）").arg(error.errorString())));
            return;
        }
        const QJsonValue entries = document.object().value(QStringLiteral("entries"));
        // object() of a non-object document is empty, so entries is then undefined. The test
        // therefore rejects both a non-object document and an object without an entries array.
        if (!document.isObject() || !entries.isArray()) {
            m_found.unreadable.append(ImportPlace{
                m_shown, 0, 0,
                QStringLiteral("Day One の書き出しではありません（entries がありません）")});
            return;
        }
        const QJsonArray list = entries.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            readEntry(list[i].toObject(), i);
    }

private:
    // Where an entry is written: found by its unique id in the file's text.
    ImportPlace placeOf(const QJsonObject& entry, qsizetype index, const QString& reason) const
    {
        const QByteArray uuid = entry.value(QStringLiteral("uuid")).toString().toUtf8();
        // The first quoted occurrence of the uuid marks the place. With no uuid, or none found,
        // the entry is named by position, e.g. index 2 as entry 3.
        const qsizetype at = uuid.isEmpty() ? -1 : m_bytes.indexOf('"' + uuid + '"');
        if (at >= 0)
            return PlaceAtOffset(m_path, m_bytes, at, reason);
        return ImportPlace{m_shown, 0, 0,
                           QStringLiteral("%1 番目のエントリー：%2").arg(index + 1).arg(reason)};
    }

    void readEntry(const QJsonObject& entry, qsizetype index)
    {
        const QString created = entry.value(QStringLiteral("creationDate")).toString();
        const QDateTime moment = QDateTime::fromString(created, Qt::ISODate);
        if (!moment.isValid()) {
            m_found.unreadable.append(
                placeOf(entry, index, QStringLiteral("作成日時が読めません（%1）").arg(created)));
            return;
        }
        const QString zoneName = entry.value(QStringLiteral("timeZone")).toString();
        QTimeZone zone(zoneName.toUtf8());
        // The zone decides the day, so the UTC fallback is noted. E.g. 2024-01-31T23:30Z stays on
        // the 31st in UTC, but in a UTC+9 zone it would fall on 2024-02-01 at 08:30.
        if (!zone.isValid()) {
            zone = QTimeZone::utc();
            m_found.notes.append(
                placeOf(entry, index,
                        QStringLiteral("時間帯「%1」が分からないため、UTC の日付にしました")
                            .arg(zoneName)));
        }
        const QDateTime local = moment.toTimeZone(zone);

        ImportedEntry imported;
        imported.date = local.date();
        imported.time = local.time();
        // addPhoto later replaces photo references in this text, so it matches them after the
        // escapes are removed.
        imported.text = WithoutMarkdownEscapes(entry.value(QStringLiteral("text")).toString());
        imported.weather = weatherOf(entry);
        for (const QJsonValue& tag : entry.value(QStringLiteral("tags")).toArray()) {
            if (!tag.toString().isEmpty())
                imported.tags.append(tag.toString());
        }
        for (const QJsonValue& value : entry.value(QStringLiteral("photos")).toArray())
            addPhoto(value.toObject(), entry, index, imported);

        int others = 0;
        // Videos, sound and PDFs are only counted across the three arrays; one note per entry
        // gives the total.
        for (const char* kind : {"videos", "audios", "pdfAttachments"})
            others += int(entry.value(QLatin1String(kind)).toArray().size());
        if (others > 0)
            m_found.notes.append(
                placeOf(entry, index,
                        QStringLiteral("動画・音声・PDF（%1 件）は取り込みません").arg(others)));
        // The entry is kept even when some of its photos failed and were reported.
        m_found.entries.append(imported);
    }

    void addPhoto(const QJsonObject& photo, const QJsonObject& entry, qsizetype index,
                  ImportedEntry& imported)
    {
        const std::optional<QString> name = photoFileName(photo);
        if (!name) {
            m_found.unreadable.append(placeOf(
                entry, index, QStringLiteral("写真の名前（md5 と type）が正しくありません")));
            return;
        }
        QString reason;
        const std::optional<ImportAttachment> attachment = m_photos(*name, &reason);
        if (!attachment) {
            m_found.unreadable.append(
                placeOf(entry, index, QStringLiteral("写真 %1：%2").arg(*name, reason)));
            return;
        }
        imported.attachments.append(*attachment);
        // The text shows the photo where it stands, by the name it has in the day's folder.
        const QString identifier = photo.value(QStringLiteral("identifier")).toString();
        // Each in-text reference built from the identifier becomes the photo's file name. A photo
        // with no identifier is still attached, but placed nowhere in the text.
        if (!identifier.isEmpty())
            imported.text.replace(QStringLiteral("dayone-moment://") + identifier, *name);
    }

    const QByteArray m_path;
    const QByteArray m_bytes;
    const PhotoLookup m_photos;
    ImportedEntries& m_found;
    const QString m_shown;
};

std::optional<ImportAttachment> photoInArchive(const ZipArchive& archive,
                                               const QByteArray& archivePath,
                                               const QByteArray& folder, const QString& name,
                                               QString* reason)
{
    // The photo is expected in a "photos" folder beside the journal inside the archive; folder
    // either ends with a slash or is empty.
    const QByteArray entryName = folder + "photos/" + name.toUtf8();
    const qint64 index = archive.find(entryName);
    if (index < 0) {
        *reason = QStringLiteral("zip の中にありません");
        return std::nullopt;
    }
    const ZipArchive::Entry entry = archive.entry(index);
    if (entry.link || entry.folder) {
        *reason = QStringLiteral("ファイルではありません（リンクかフォルダです）");
        return std::nullopt;
    }
    if (entry.encrypted) {
        *reason = QStringLiteral("暗号化されています");
        return std::nullopt;
    }
    // The size from the archive's directory is checked now, before any photo bytes are read or
    // written.
    if (entry.size > MaxSourceFileBytes) {
        *reason = TooLargeReason(entry.size);
        return std::nullopt;
    }
    // Only the location is kept; the bytes are read when the import is written.
    return ImportAttachment{name, archivePath, entryName, entry.size};
}

std::optional<ImportAttachment> photoInFolder(const QByteArray& folder, const QString& name,
                                              QString* reason)
{
    const QByteArray path = ChildPath(ChildPath(folder, "photos"), name.toUtf8());
    struct stat status
    {
    };
    // lstat does not follow links, so a link in the photos folder fails the regular-file test.
    if (lstat(path.constData(), &status) != 0) {
        *reason = QStringLiteral("ありません");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        *reason = QStringLiteral("ファイルではありません");
        return std::nullopt;
    }
    return ImportAttachment{name, path, QByteArray(), qint64(status.st_size)};
}

void readArchive(const QByteArray& path, ImportedEntries& found)
{
    const QString shown = ShownPath(path);
    const ZipArchive archive(path);
    if (!archive.isOpen()) {
        found.unreadable.append(ImportPlace{shown, 0, 0, archive.openError()});
        return;
    }
    QList<qint64> journals;
    for (qint64 i = 0; i < archive.count(); ++i) {
        const ZipArchive::Entry entry = archive.entry(i);
        // Unsafe names and links are noted and left out of the journal list; folder entries never
        // count as journals.
        if (!ZipArchive::IsSafeName(entry.name) || entry.link) {
            // Nothing is unpacked by its own name, but such an archive was made to harm.
            found.notes.append(ImportPlace{
                shown, 0, 0,
                QStringLiteral("zip の中の「%1」は%2のため使いません")
                    .arg(ShownPath(entry.name),
                         entry.link ? QStringLiteral("リンク") : QStringLiteral("危険な名前"))});
            continue;
        }
        if (!entry.folder && isJsonName(entry.name))
            journals.append(i);
    }
    if (journals.isEmpty()) {
        found.unreadable.append(ImportPlace{
            shown, 0, 0, QStringLiteral("Day One の書き出しではありません（.json がありません）")});
        return;
    }
    for (const qint64 index : journals) {
        const QByteArray name = archive.entry(index).name;
        // E.g. "export.zip" and "Journal.json" name the journal "export.zip/Journal.json" in
        // reported places.
        const QByteArray inside = path + '/' + name; // how the journal is named in places
        QString reason;
        const std::optional<QByteArray> bytes = archive.readAll(index, MaxSourceFileBytes, &reason);
        if (!bytes) {
            found.unreadable.append(ImportPlace{ShownPath(inside), 0, 0, reason});
            continue;
        }
        // Everything up to and including the last slash: "a/Journal.json" gives "a/", and a
        // root-level name gives an empty prefix because lastIndexOf returns -1.
        const QByteArray folder = name.left(name.lastIndexOf('/') + 1);
        JournalReader(
            inside, *bytes,
            [&](const QString& photo, QString* why) {
                // Captured by reference: the lookup runs only inside read(), while archive and
                // folder still exist.
                return photoInArchive(archive, path, folder, photo, why);
            },
            found)
            .read();
    }
}

void readJournalFile(const QByteArray& path, ImportedEntries& found)
{
    QString reason;
    const std::optional<QByteArray> bytes = ReadSourceFile(path, &reason);
    if (!bytes) {
        found.unreadable.append(ImportPlace{ShownPath(path), 0, 0, reason});
        return;
    }
    // A bare file name has no parent, so photos are looked for under the current directory.
    const QByteArray folder = ParentOf(path).isEmpty() ? QByteArray(".") : ParentOf(path);
    JournalReader(
        path, *bytes,
        [&folder](const QString& photo, QString* why) { return photoInFolder(folder, photo, why); },
        found)
        .read();
}

void readFolder(const QByteArray& path, ImportedEntries& found)
{
    FolderListing listing(path);
    if (!listing.isOpen()) {
        found.unreadable.append(
            ImportPlace{ShownPath(path), 0, 0, QStringLiteral("フォルダを読めません")});
        return;
    }
    QList<QByteArray> journals;
    while (listing.next()) {
        if (!listing.isFolder() && isJsonName(listing.name()))
            journals.append(listing.path());
    }
    // Only .json files directly in the folder count, read in sorted path order; subfolders are not
    // searched.
    std::sort(journals.begin(), journals.end());
    if (journals.isEmpty())
        found.unreadable.append(
            ImportPlace{ShownPath(path), 0, 0,
                        QStringLiteral("Day One の書き出しではありません（.json がありません）")});
    for (const QByteArray& journal : journals)
        readJournalFile(journal, found);
}

} // namespace

bool LooksLikeZip(const QByteArray& bytes)
{
    // A local file header, or an end-of-central-directory record, which is how an empty archive
    // begins.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

QString WithoutMarkdownEscapes(const QString& text)
{
    // A backslash escapes any ASCII punctuation character and nothing else.
    static const QString punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    QString out;
    out.reserve(text.size());
    // A backslash is dropped only when a punctuation character follows, and that character is then
    // copied. "1\. a" gives "1. a" and a doubled backslash gives one. A backslash before a letter,
    // or at the end, stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size() &&
            punctuation.contains(text[i + 1]))
            ++i;
        out += text[i];
    }
    return out;
}

ImportedEntries ReadDayOneExport(const QByteArray& path)
{
    ImportedEntries found;
    struct stat status
    {
    };
    // A folder is an unpacked export. Otherwise the first four bytes decide, so a zip with any
    // name is read as an archive.
    if (stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        readFolder(path, found);
        return found;
    }
    // The first bytes tell an archive from a journal.
    if (LooksLikeZip(ReadFileStart(path, 4)))
        readArchive(path, found);
    else
        readJournalFile(path, found);
    return found;
}
