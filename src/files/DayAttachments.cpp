/*
 * Finds, counts and fills the per-day attachment folders inside a data folder. A DayAttachments
 * value holds only its folder's path, so making one per day is cheap; ListAttachedDays does that
 * for each day of a range, while BuildAttachmentDateList lists the data folder once and filters
 * the folder names.
 */
#include "files/DayAttachments.h"

#include "common/AttachmentFolder.h"
#include "common/Dates.h"
#include "common/PrivateFiles.h"
#include "common/TextFields.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

DayAttachments::DayAttachments(const QString& dataFolder, QDate day)
    : m_folder(dataFolder + QLatin1Char('/') + AttachmentFolderName(MakeDateId(day)))
{
}

namespace {

// Reads the listing to its end, so each listing serves one count; a listing that could not open
// yields no entries and gives 0.
int countVisible(FolderListing& listing)
{
    int count = 0;
    while (listing.next()) {
        if (!listing.name().startsWith('.'))
            ++count;
    }
    return count;
}

// An empty filter accepts any part; otherwise the texts must be equal, so "3" does not match "03".
bool matches(const QString& filter, const QString& part)
{
    return filter.isEmpty() || filter == part;
}

} // namespace

int DayAttachments::count() const
{
    FolderListing listing(QFile::encodeName(m_folder));
    return countVisible(listing);
}

bool DayAttachments::removeIfEmpty()
{
    return QDir().rmdir(m_folder); // refused while anything remains, hidden entries too
}

bool DayAttachments::makeFolder() const
{
    return MakePrivateFolderPath(m_folder);
}

qsizetype DayAttachments::copyIn(const QList<QByteArray>& files) const
{
    const QByteArray folder = QFile::encodeName(m_folder);
    qsizetype copied = 0;
    for (const QByteArray& file : files) {
        // An attachment is a copy of the file's content: a chosen link is followed, so the
        // copy does not depend on what the link points to staying where it is.
        const QByteArray source = CanonicalPath(file);
        // The name is taken from the path as chosen, not from the resolved one, so a chosen link's
        // copy keeps the link's name.
        const QByteArray target = folder + '/' + FileNameOf(file);
        // A path that cannot be resolved stops the loop too, leaving every later file uncopied.
        if (source.isEmpty() || !CopyFileReplacing(source, target, CopyPermissions::OwnerOnly))
            break;
        ++copied;
    }
    return copied;
}

QSet<QDate> ListAttachedDays(const QString& dataFolder, QDate first, QDate last)
{
    QSet<QDate> days;
    // The loop stops at an invalid date, and `first` later than `last` gives an empty set; a
    // 31-day range makes 31 folder lookups.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1)) {
        if (DayAttachments(dataFolder, day).count() > 0)
            days.insert(day);
    }
    return days;
}

QStringList BuildAttachmentDateList(const QString& dataFolder, const QString& year,
                                    const QString& month, const QString& day)
{
    QStringList dateIds;
    QDirIterator entries(dataFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (name.size() != 10)
            continue;
        const QStringList parts = SplitInto(name, QLatin1Char('_'), 3);
        if (!matches(year, parts[0]) || !matches(month, parts[1]) || !matches(day, parts[2]))
            continue;
        // The parts are joined with "/", so a folder named YYYY_MM_DD gives the DateID YYYY/MM/DD.
        dateIds.append(parts[0] + QLatin1Char('/') + parts[1] + QLatin1Char('/') + parts[2]);
    }
    return dateIds;
}
