/*
 * Reads daily notes from one file or a folder tree, taking each note's date and optional time from
 * its file name via ParseNoteName. Dated notes are read as text, with CP932 accepted. Undated text
 * files are named in the notes and other files are ignored. A tree with no dated name at all is
 * reported as unreadable.
 */
#include "import/DailyNotesImport.h"

#include "files/Paths.h"
#include "files/Subfolders.h"
#include "files/TreeWalks.h"
#include "import/SourceFile.h"
#include "import/SourceText.h"

#include <QRegularExpression>

#include <sys/stat.h>

#include <algorithm>

namespace {

void readNote(const QByteArray& path, const NoteName& name, ImportedEntries& found)
{
    const QString shown = ShownPath(path);
    // A dated name whose date or time does not exist is reported, not dropped.
    if (!name.date.isValid()) {
        found.unreadable.append(
            ImportPlace{shown, 0, 0, QStringLiteral("名前の日付（時刻）が正しくありません")});
        return;
    }
    const std::optional<QString> text =
        ReadSourceText(path, Cp932Text::Accepted, found.unreadable, found.notes);
    if (!text)
        return;
    ImportedEntry entry;
    entry.date = name.date;
    entry.time = name.time;
    entry.text = *text;
    found.entries.append(entry);
}

void readNoteFile(const QByteArray& path, ImportedEntries& found)
{
    const NoteName name = ParseNoteName(FileNameOf(path));
    if (name.dated)
        readNote(path, name, found);
    else
        found.unreadable.append(
            ImportPlace{ShownPath(path), 0, 0,
                        QStringLiteral("名前が日付（2024-01-31.md など）ではありません")});
}

} // namespace

NoteName ParseNoteName(const QByteArray& name)
{
    // Group 2 must repeat between month and day, and group 6 between minutes and seconds. So
    // "2024-01-31" and "20240131" match but "2024-01_31" does not; seconds may be left out.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})([-_.]?)(\d{2})\2(\d{2})(?:[ _T-](\d{2})([-_.]?)(\d{2})(?:\6(\d{2}))?)?$)"));
    NoteName note;
    const qsizetype dot = name.lastIndexOf('.');
    // No dot, or only a leading one as in ".md", leaves no stem to date, so the name is not a
    // note.
    if (dot <= 0)
        return note;
    const QByteArray suffix = name.mid(dot + 1).toLower();
    note.isNote = suffix == "txt" || suffix == "md" || suffix == "markdown";
    if (!note.isNote)
        return note;
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(name.left(dot)));
    if (!match.hasMatch())
        return note;
    note.dated = true;
    note.date =
        QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
    if (match.hasCaptured(5)) {
        note.time = QTime(match.captured(5).toInt(), match.captured(7).toInt(),
                          match.hasCaptured(8) ? match.captured(8).toInt() : 0);
        // E.g. "2024-01-31 2500.md" is dated, but hour 25 makes the time invalid, and so the date
        // too.
        if (!note.time.isValid())
            note.date = QDate(); // named with a time that does not exist
    }
    return note;
}

ImportedEntries ReadDailyNotes(const QByteArray& path)
{
    ImportedEntries found;
    struct stat status
    {
    };
    // An existing non-folder is read as one note. A path that stat cannot see falls through to the
    // walk, whose listing then reports it.
    if (stat(path.constData(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        readNoteFile(path, found);
        return found;
    }
    // Depth first, each folder's entries by name, so that a day's notes keep a stable order.
    bool anyDated = false;
    QList<QByteArray> folders{path};
    while (!folders.isEmpty()) {
        const QByteArray folder = folders.takeLast();
        FolderListing listing(folder);
        if (!listing.isOpen()) {
            found.unreadable.append(
                ImportPlace{ShownPath(folder), 0, 0, QStringLiteral("フォルダを読めません")});
            continue;
        }
        QList<QByteArray> names;
        QList<QByteArray> subfolders;
        while (listing.next()) {
            if (listing.name().startsWith('.'))
                continue;
            (listing.isFolder() ? subfolders : names).append(listing.name());
        }
        std::sort(names.begin(), names.end());
        // Sorted descending because takeLast pops from the end, so subfolders are walked in
        // ascending name order.
        std::sort(subfolders.begin(), subfolders.end(), std::greater<>());
        for (const QByteArray& name : names) {
            const NoteName note = ParseNoteName(name);
            // anyDated also counts dated names with impossible dates, so the tree-wide complaint
            // appears only when no name parsed as a date.
            anyDated = anyDated || note.dated;
            if (note.dated)
                readNote(ChildPath(folder, name), note, found);
            else if (note.isNote)
                found.notes.append(
                    ImportPlace{ShownPath(ChildPath(folder, name)), 0, 0,
                                QStringLiteral("名前が日付ではないため取り込みません")});
        }
        for (const QByteArray& subfolder : subfolders)
            folders.append(ChildPath(folder, subfolder));
    }
    if (!anyDated)
        found.unreadable.append(
            ImportPlace{ShownPath(path), 0, 0,
                        QStringLiteral("日付の名前のファイル（2024-01-31.md など）がありません")});
    return found;
}
