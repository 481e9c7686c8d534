/*
 * Reads an unencrypted Lifeograph diary. It checks the first line, takes the version and the
 * encryption flag from the header lines up to the first empty line, and then collects each "E " or
 * "E+" declaration with the "Ep" paragraph lines that follow it. The declarations are sorted by
 * their packed date value. Chapters, undated entries and trashed entries become notes, and the
 * rest become entries without a time of day.
 */
#include "import/LifeographImport.h"

#include "import/SourceFile.h"
#include "import/SourceText.h"

#include <QStringList>

#include <algorithm>

namespace {

// LooksLikeLifeograph needs this word alone on the first line, ended by LF or CR LF.
const QByteArray fileHeader = QByteArrayLiteral("LIFEOGRAPHDB");

// A date packs the year, month and day above a 10-bit order within the day; the top bit
// marks an entry without a date (a numbered or free entry).
constexpr quint64 OrdinalFlag = 0x80000000u;

// One declaration, with its line from 1 for places and its paragraphs in file order; the first
// paragraph serves as its name in notes.
struct Declared
{
    int line = 0;
    quint64 date = 0;
    bool trashed = false;
    bool chapter = false;
    QStringList paragraphs;
};

QString nameOf(const Declared& declared)
{
    return declared.paragraphs.isEmpty() ? QString() : declared.paragraphs.first();
}

} // namespace

bool LooksLikeLifeograph(const QByteArray& bytes)
{
    return bytes.startsWith(fileHeader + '\n') || bytes.startsWith(fileHeader + "\r\n");
}

ImportedEntries ReadLifeographDiary(const QByteArray& path)
{
    ImportedEntries found;
    const QString shown = ShownPath(path);
    auto refuse = [&](int line, const QString& reason) {
        found.unreadable.append(ImportPlace{shown, line, 0, reason});
        return found;
    };
    QString reason;
    const std::optional<QByteArray> bytes = ReadSourceFile(path, &reason);
    if (!bytes)
        return refuse(0, reason);
    if (!LooksLikeLifeograph(*bytes))
        return refuse(1, QStringLiteral("Lifeograph の日記ではありません"));

    // Lines end in LF as Lifeograph writes them, or in CR LF after a trip through Windows.
    QList<QByteArray> lines = bytes->split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    qsizetype i = 1;
    int version = 0;
    bool encrypted = false;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (lines[i].startsWith("V "))
            version = lines[i].mid(2).toInt();
        else if (lines[i].startsWith("E "))
            encrypted = lines[i].mid(2) != "n";
    }
    // Encryption is checked before the version, so an encrypted diary gets the advice to decrypt
    // it whatever its version line says.
    if (encrypted)
        return refuse(0, QStringLiteral("暗号化された Lifeograph の日記は読めません。Lifeograph で"
                                        "暗号化を解除して保存してから取り込んでください"));
    if (version == 0)
        return refuse(2, QStringLiteral("Lifeograph の日記の版（V の行）がありません"));
    if (version != 2000 && version != 1999)
        return refuse(0, QStringLiteral("この形式（V %1）の Lifeograph の日記には対応していません。"
                                        "Lifeograph 2.0 で開いて保存し直してください")
                             .arg(version));
    ImportPlace failure;
    // The whole file must pass DecodeSourceText with Cp932Text::Refused before the paragraphs
    // below are taken as UTF-8.
    if (!DecodeSourceText(path, *bytes, Cp932Text::Refused, &failure)) {
        found.unreadable.append(failure);
        return found;
    }

    QList<Declared> declared;
    for (++i; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.size() < 2 || line[0] != 'E')
            continue; // themes, filters, charts, tables and the diary's options
        // The second character tells an entry from a chapter, a "T" as the fourth marks the trash,
        // and the date value starts at byte 6, reported as column 7 when it can't be read.
        if (line[1] == ' ' || line[1] == '+') {
            Declared entry;
            entry.line = int(i) + 1;
            entry.chapter = line[1] == '+';
            entry.trashed = line.size() > 3 && line[3] == 'T';
            bool ok = false;
            entry.date = line.mid(6).toULongLong(&ok);
            if (!ok) {
                found.unreadable.append(ImportPlace{
                    shown, entry.line, 7, QStringLiteral("エントリーの日付が読めません")});
                // The flag sorts this entry after every dated one, and it also gets the note for
                // undated entries below.
                entry.date = OrdinalFlag; // its paragraphs belong to no day
            }
            declared.append(entry);
        } else if (line[1] == 'p' && !declared.isEmpty()) {
            // "Ep" and the paragraph's alignment, then its text.
            declared.last().paragraphs.append(QString::fromUtf8(line.mid(3)));
        }
    }

    // The order within the day sits in the low 10 bits, so sorting the packed value orders entries
    // by date, then by place in the day, and puts flagged entries last. Entries carry no time, so
    // DaysOfEntries keeps this order.
    std::stable_sort(
        declared.begin(), declared.end(),
        [](const Declared& one, const Declared& other) { return one.date < other.date; });
    for (const Declared& entry : declared) {
        const QString name = nameOf(entry);
        // Chapters are checked first, so a chapter gets the chapter note even when it is undated
        // or trashed.
        if (entry.chapter) {
            found.notes.append(ImportPlace{
                shown, entry.line, 0,
                QStringLiteral("章「%1」は日記の日ではないため取り込みません").arg(name)});
            continue;
        }
        if (entry.date & OrdinalFlag) {
            found.notes.append(ImportPlace{
                shown, entry.line, 0,
                QStringLiteral("日付のないエントリー「%1」は取り込みません").arg(name)});
            continue;
        }
        if (entry.trashed) {
            found.notes.append(
                ImportPlace{shown, entry.line, 0,
                            QStringLiteral("ごみ箱のエントリー「%1」は取り込みません").arg(name)});
            continue;
        }
        // Takes bits 19–30 as the year, 15–18 as the month and 10–14 as the day; for example
        // 2024-03-05 packs to 1061262336 plus its order.
        const QDate date(int((entry.date >> 19) & 0xFFF), int((entry.date >> 15) & 0xF),
                         int((entry.date >> 10) & 0x1F));
        // Month 0 or 13–15, or a day past the end of the month, gives an invalid date.
        if (!date.isValid()) {
            found.unreadable.append(
                ImportPlace{shown, entry.line, 7,
                            QStringLiteral("エントリー「%1」の日付が正しくありません").arg(name)});
            continue;
        }
        ImportedEntry imported;
        imported.date = date;
        // Paragraphs are joined again with LF; DaysOfEntries later turns the breaks into CR LF and
        // takes the first paragraph as the title.
        imported.text = entry.paragraphs.join(QLatin1Char('\n'));
        found.entries.append(imported);
    }
    return found;
}
