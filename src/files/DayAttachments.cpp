#include "files/DayAttachments.h"

#include "common/AttachmentFolder.h"
#include "common/Dates.h"
#include "common/PrivateFiles.h"
#include "files/FileCopy.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"

#include <QDir>
#include <QFile>

DayAttachments::DayAttachments(const QString& dataFolder, QDate day)
    : m_folder(dataFolder + QLatin1Char('/') + AttachmentFolderName(MakeDateId(day)))
{
}

namespace {

int countVisible(FolderListing& listing)
{
    int count = 0;
    while (listing.next()) {
        if (!listing.name().startsWith('.'))
            ++count;
    }
    return count;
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
        const QByteArray target = folder + '/' + FileNameOf(file);
        if (source.isEmpty() || !CopyFileReplacing(source, target, CopyPermissions::OwnerOnly))
            break;
        ++copied;
    }
    return copied;
}
