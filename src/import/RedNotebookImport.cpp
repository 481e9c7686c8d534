/*
 * Reads RedNotebook months. ReadRedNotebookData takes either one month file, whose name gives the
 * year and month, or a folder whose files are sorted by name and read when they are named as
 * months. readMonth reads a file, checks its text, parses the YAML and turns each day-of-month key
 * into an entry with its text and tagsOf's tags. Anything it can't read becomes a place in the
 * unreadable list.
 */
#include "import/RedNotebookImport.h"

#include "files/Paths.h"
#include "files/Subfolders.h"
#include "files/TreeWalks.h"
#include "import/SourceFile.h"
#include "import/SourceText.h"
#include "import/YamlTree.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// The tags and categories of a day in the order the file lists them: a tag by its name, each
// entry of a category as "category：entry". The old "Tags" category holds tags as entries.
QStringList tagsOf(const YamlNode& day)
{
    // For example, {text: …, Idea: null, Work: {Meeting: null}, Tags: {travel: null}} gives Idea,
    // Work：Meeting, travel.
    QStringList tags;
    for (const auto& [key, value] : day.mapping) {
        if (key.scalar == QStringLiteral("text"))
            continue;
        // Any value that is not a mapping, null included, makes the key itself a tag.
        if (value.kind != YamlNode::Kind::Mapping) {
            tags.append(key.scalar);
            continue;
        }
        for (const auto& entry : value.mapping) {
            tags.append(key.scalar == QStringLiteral("Tags")
                            ? entry.first.scalar
                            : key.scalar + QStringLiteral("：") + entry.first.scalar);
        }
    }
    return tags;
}

void readMonth(const QByteArray& path, QDate month, ImportedEntries& found)
{
    const QString shown = ShownPath(path);
    QString reason;
    const std::optional<QByteArray> bytes = ReadSourceFile(path, &reason);
    if (!bytes) {
        found.unreadable.append(ImportPlace{shown, 0, 0, reason});
        return;
    }
    ImportPlace failure;
    // The text check runs before parsing, but the parser below still works on the raw bytes.
    if (!DecodeSourceText(path, *bytes, Cp932Text::Refused, &failure)) {
        found.unreadable.append(failure);
        return;
    }
    YamlError error;
    const std::optional<YamlNode> document = ParseYaml(*bytes, &error);
    if (!document) {
        found.unreadable.append(ImportPlace{shown, error.line, error.column, error.reason});
        return;
    }
    // A null document gives no days and no unreadable place.
    if (document->isNull())
        return; // a month without days
    if (document->kind != YamlNode::Kind::Mapping) {
        found.unreadable.append(ImportPlace{
            shown, document->line, document->column,
            QStringLiteral(
                "RedNotebook の月のファイルではありません（日ごとの内容がありません）")});
        return;
    }
    for (const auto& [key, day] : document->mapping) {
        bool number = false;
        // A key that is not a whole number becomes day 0, so QDate rejects it together with days
        // out of range, such as "30" in 2024-02 or "x".
        const int dayOfMonth = key.kind == YamlNode::Kind::Scalar ? key.scalar.toInt(&number) : 0;
        const QDate date(month.year(), month.month(), number ? dayOfMonth : 0);
        if (!date.isValid()) {
            found.unreadable.append(
                ImportPlace{shown, key.line, key.column,
                            QStringLiteral("日付が正しくありません（%1年%2月の「%3」）")
                                .arg(month.year())
                                .arg(month.month())
                                .arg(key.scalar)});
            continue;
        }
        if (day.kind != YamlNode::Kind::Mapping) {
            found.unreadable.append(
                ImportPlace{shown, day.line, day.column, QStringLiteral("日の内容が読めません")});
            continue;
        }
        ImportedEntry entry;
        entry.date = date;
        // Only the "text" key is read here; tagsOf handles every other key.
        for (const auto& [name, value] : day.mapping) {
            if (name.scalar != QStringLiteral("text"))
                continue;
            if (value.kind != YamlNode::Kind::Scalar) {
                found.unreadable.append(ImportPlace{shown, value.line, value.column,
                                                    QStringLiteral("日の本文が読めません")});
                continue;
            }
            // A null text leaves the body empty, and the day is still kept for its tags.
            if (!value.isNull())
                entry.text = value.scalar;
        }
        entry.tags = tagsOf(day);
        found.entries.append(entry);
    }
}

bool isFolder(const QByteArray& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat status
    {
    };
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

QDate RedNotebookMonthOf(const QByteArray& fileName, bool* monthName)
{
    // "YYYY-MM.txt", as RedNotebook names its months and nothing else.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The name must be exactly 11 bytes, with digits at 0–3 and 5–6 and "-" at 4: "2024-01.txt"
    // matches and "2024-01.old.txt" does not.
    const bool named = fileName.size() == 11 && fileName[4] == '-' && fileName.endsWith(".txt") &&
                       std::all_of(fileName.begin(), fileName.begin() + 4, digit) &&
                       std::all_of(fileName.begin() + 5, fileName.begin() + 7, digit);
    if (monthName)
        *monthName = named;
    // QDate checks the range, so "2024-13.txt" counts as named but gives an invalid date.
    return named ? QDate(fileName.left(4).toInt(), fileName.mid(5, 2).toInt(), 1) : QDate();
}

ImportedEntries ReadRedNotebookData(const QByteArray& path)
{
    ImportedEntries found;
    // Anything that is not a folder, including a missing path, is judged by its name alone;
    // readMonth then reports any failure to open it.
    if (!isFolder(path)) {
        bool named = false;
        const QDate month = RedNotebookMonthOf(FileNameOf(path), &named);
        if (!month.isValid())
            found.unreadable.append(ImportPlace{
                ShownPath(path), 0, 0,
                named ? QStringLiteral("月が正しくありません")
                      : QStringLiteral("RedNotebook の月のファイルの名前（2024-01.txt など）では"
                                       "ありません")});
        else
            readMonth(path, month, found);
        return found;
    }
    FolderListing listing(path);
    if (!listing.isOpen()) {
        found.unreadable.append(
            ImportPlace{ShownPath(path), 0, 0, QStringLiteral("フォルダを読めません")});
        return found;
    }
    QList<QByteArray> names;
    while (listing.next()) {
        // Subfolders are passed over; only the folder's own files are candidates.
        if (!listing.isFolder())
            names.append(listing.name());
    }
    // Byte order sorts "YYYY-MM.txt" names by date, so months are read in date order.
    std::sort(names.begin(), names.end());
    bool anyMonth = false;
    for (const QByteArray& name : names) {
        bool named = false;
        const QDate month = RedNotebookMonthOf(name, &named);
        // A month-shaped name counts even when its month is out of range, so the "no month files"
        // place is added only when no name matches the pattern.
        anyMonth = anyMonth || named;
        const QByteArray file = ChildPath(path, name);
        if (month.isValid())
            readMonth(file, month, found);
        else if (named)
            found.unreadable.append(
                ImportPlace{ShownPath(file), 0, 0, QStringLiteral("月が正しくありません")});
    }
    if (!anyMonth)
        found.unreadable.append(ImportPlace{
            ShownPath(path), 0, 0,
            QStringLiteral("RedNotebook の月のファイル（2024-01.txt など）がありません")});
    return found;
}
