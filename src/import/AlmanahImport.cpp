/*
 * Reads an unencrypted diary database into imported entries. ReadAlmanahDiaryFile refuses
 * encrypted or missing files up front, passes the rest to ReadAlmanahDiary, and gives each row a
 * date and a body that AlmanahEntryText reduces to plain text. A bad row is reported with its day,
 * and the other rows still import.
 */
#include "import/AlmanahImport.h"

#include "import/SourceFile.h"
#include "import/SourceText.h"
#include "store/AlmanahDiary.h"

#include <QXmlStreamReader>
#include <QtEndian>

#include <sys/stat.h>

namespace {

const QByteArray gtkBufferHeader = QByteArrayLiteral("GTKTEXTBUFFERCONTENTS-0001");

// The character data below the element named `within`, formatting elements' included.
std::optional<QString> textOfXml(QByteArrayView xml, const QString& within)
{
    QXmlStreamReader reader(xml.toByteArray());
    QString text;
    // depth is 0 outside `within`. Once inside, every nested start element raises it, so words
    // inside formatting tags are kept and text outside is dropped. E.g. <entry>a<b>b</b>c</entry>
    // gives "abc".
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth > 0 || reader.name() == within)
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth > 0)
                --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                text += reader.text();
            break;
        default:
            break;
        }
    }
    // A malformed document gives nullopt, not the text gathered before the error.
    if (reader.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> AlmanahEntryText(const QByteArray& content)
{
    if (content.startsWith(gtkBufferHeader)) {
        // The header, the markup's length as a 32-bit big-endian number, the markup.
        const qsizetype start = gtkBufferHeader.size() + 4;
        if (content.size() < start)
            return std::nullopt;
        const quint32 length =
            qFromBigEndian<quint32>(content.constData() + gtkBufferHeader.size());
        // The declared length must fit in the bytes after the 4-byte field. The header is 26
        // bytes, so start is 30, and 40 bytes of content accept a length of at most 10.
        if (length > quint32(content.size() - start))
            return std::nullopt;
        return textOfXml(QByteArrayView(content).sliced(start, length), QStringLiteral("text"));
    }
    // With or without an XML declaration, the text is gathered from under <entry>.
    if (content.startsWith("<?xml") || content.startsWith("<entry"))
        return textOfXml(content, QStringLiteral("entry"));
    // Plain text must be UTF-8 throughout; a single invalid byte makes the entry unreadable.
    if (FirstNonUtf8Byte(content) >= 0)
        return std::nullopt;
    return QString::fromUtf8(content);
}

ImportedEntries ReadAlmanahDiaryFile(const QByteArray& path)
{
    ImportedEntries found;
    const QString shown = ShownPath(path);
    if (path.endsWith(".encrypted")) {
        found.unreadable.append(ImportPlace{
            shown, 0, 0,
            QStringLiteral("暗号化された Almanah の日記は読めません。Almanah の設定で暗号化の鍵を"
                           "外してから取り込んでください")});
        return found;
    }
    struct stat status
    {
    };
    if (stat(path.constData(), &status) != 0) {
        found.unreadable.append(ImportPlace{shown, 0, 0, QStringLiteral("ありません")});
        return found;
    }
    const AlmanahRead read = ReadAlmanahDiary(path);
    // Any end other than NotAlmanah and Unfinished is reported with SQLite's error number from
    // read.code.
    if (read.end != AlmanahRead::End::Read) {
        QString reason;
        if (read.end == AlmanahRead::End::NotAlmanah)
            reason = QStringLiteral("Almanah の日記ではありません");
        else if (read.end == AlmanahRead::End::Unfinished)
            reason =
                QStringLiteral("Almanah の書き込みが途中で終わったままです。Almanah で一度開いて"
                               "閉じてから取り込んでください");
        else
            reason = QStringLiteral("データベースとして読めません（SQLite のエラー番号：%1）")
                         .arg(read.code);
        found.unreadable.append(ImportPlace{shown, 0, 0, reason});
        return found;
    }
    for (const AlmanahEntry& entry : read.entries) {
        // The padded day string is built before validation so that a bad date can still be named,
        // e.g. 2024, 2, 30 gives "2024-02-30".
        const QString day = QStringLiteral("%1-%2-%3")
                                .arg(entry.year, 4, 10, QLatin1Char('0'))
                                .arg(entry.month, 2, 10, QLatin1Char('0'))
                                .arg(entry.day, 2, 10, QLatin1Char('0'));
        const QDate date(entry.year, entry.month, entry.day);
        if (!date.isValid()) {
            found.unreadable.append(
                ImportPlace{shown, 0, 0, QStringLiteral("%1：日付が正しくありません").arg(day)});
            continue;
        }
        const std::optional<QString> text = AlmanahEntryText(entry.content);
        if (!text) {
            found.unreadable.append(
                ImportPlace{shown, 0, 0, QStringLiteral("%1：本文が読めません").arg(day)});
            continue;
        }
        ImportedEntry imported;
        imported.date = date;
        imported.text = *text;
        imported.tags = entry.tags;
        found.entries.append(imported);
    }
    return found;
}
