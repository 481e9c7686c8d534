/*
 * Copies an import's attachments into a staging folder inside the data folder, one sub-folder per
 * day, and later moves those of the chosen days into the days' real attachment folders. The order
 * is stage for each attachment, then putInPlace. The staging folder, with anything not moved, is
 * deleted when the object goes, and RemoveLeftovers deletes staging folders an earlier run left
 * behind.
 */
#include "files/ImportAttachments.h"

#include "common/AttachmentFolder.h"
#include "common/Dates.h"
#include "common/SystemErrorText.h"
#include "files/DayAttachments.h"
#include "files/Subfolders.h"
#include "files/TreeWalks.h"
#include "import/AttachmentCopy.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// RemoveLeftovers finds staging folders by this prefix alone. With six random characters the name
// is 23 long, so BuildAttachmentDateList, which takes only ten-character names, never treats it as
// a day.
const QByteArray StagingPrefix = ".velquist-import-";

QByteArray dayFolderName(QDate day)
{
    return QFile::encodeName(AttachmentFolderName(MakeDateId(day)));
}

// Moves the file `from` to the new name `to`: 0, EEXIST when something is at `to` (it stays), or
// the error of the failure. A disk whose file system cannot refuse to replace in the rename
// itself gets a second name and loses the first instead, which refuses just the same.
int moveToNewName(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // link fails with EEXIST when the new name is taken, so the refusal holds; the old name is
    // dropped only after the link succeeded.
    if (link(from.constData(), to.constData()) != 0)
        return errno;
    unlink(from.constData());
    return 0;
}

} // namespace

ImportAttachments::ImportAttachments(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

ImportAttachments::~ImportAttachments()
{
    if (!m_staging.isEmpty())
        DeleteTree(QFile::encodeName(m_staging));
}

void ImportAttachments::RemoveLeftovers(const QString& dataFolder)
{
    FolderListing listing(QFile::encodeName(dataFolder));
    while (listing.isOpen() && listing.next()) {
        if (listing.isFolder() && listing.name().startsWith(StagingPrefix))
            DeleteTree(listing.path());
    }
}

QString ImportAttachments::stagingFolder()
{
    // Made on first use only; after a failure it stays empty and the next call tries again, and
    // the caller reads errno as mkdtemp left it.
    if (m_staging.isEmpty()) {
        QByteArray pattern = QFile::encodeName(m_dataFolder) + '/' + StagingPrefix + "XXXXXX";
        if (mkdtemp(pattern.data()))
            m_staging = QFile::decodeName(pattern);
    }
    return m_staging;
}

bool ImportAttachments::stage(QDate day, const ImportAttachment& attachment, QString* reason)
{
    const QString staging = stagingFolder();
    if (staging.isEmpty()) {
        *reason =
            QStringLiteral("データフォルダに書き込めません（%1）").arg(SystemErrorText(errno));
        return false;
    }
    const QByteArray folder = ChildPath(QFile::encodeName(staging), dayFolderName(day));
    // Each day's staging folder is made once; m_dayFolders skips the call for later attachments of
    // that day.
    if (!m_dayFolders.contains(day)) {
        if (const int error = MakeNewFolder(folder); error != 0 && error != EEXIST) {
            *reason =
                QStringLiteral("データフォルダに書き込めません（%1）").arg(SystemErrorText(error));
            return false;
        }
        m_dayFolders.insert(day);
    }
    const AttachmentCopy copy = CopyImportAttachment(attachment, folder);
    switch (copy.end) {
    case AttachmentCopy::End::Copied:
        m_staged.append({day, attachment.name});
        return true;
    // Not recorded in m_staged, so putInPlace has nothing of it to move.
    case AttachmentCopy::End::AlreadyThere:
        return true;
    case AttachmentCopy::End::Failed:
        break;
    }
    *reason = copy.reason;
    return false;
}

ImportAttachments::Placed ImportAttachments::putInPlace(const QSet<QDate>& days)
{
    Placed placed;
    for (const Staged& staged : m_staged) {
        // Attachments of days left out stay staged and are deleted with the staging folder.
        if (!days.contains(staged.day))
            continue;
        DayAttachments target(m_dataFolder, staged.day);
        const QByteArray name = QFile::encodeName(staged.name);
        const QByteArray to = ChildPath(QFile::encodeName(target.folder()), name);
        int error = target.makeFolder() ? 0 : errno;
        if (error == 0)
            error = moveToNewName(
                ChildPath(ChildPath(QFile::encodeName(m_staging), dayFolderName(staged.day)), name),
                to);
        // A name already taken in the day's folder counts as kept: the file there stays, and the
        // staged copy goes with the staging folder.
        if (error == 0)
            ++placed.moved;
        else if (error == EEXIST)
            ++placed.kept;
        else
            placed.problems.append(
                QStringLiteral("%1: %2").arg(QFile::decodeName(to), SystemErrorText(error)));
    }
    return placed;
}
