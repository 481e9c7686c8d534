#include "files/SafetyCopy.h"

#include "common/PathKind.h"
#include "common/PrivateFiles.h"
#include "files/FileCopy.h"
#include "files/SafetyCopyFolders.h"
#include "files/TreeWalks.h"
#include "store/Diary.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray kStagingPrefix = ".incoming-";

// Removes what copies that were killed half-way left under their temporary names. Copies never
// run side by side (one program, one copy at a time), so none of them is still being built.
void RemoveStagingLeftovers(const QString& root)
{
    FolderListing listing(QFile::encodeName(root));
    while (listing.isOpen() && listing.next()) {
        if (listing.isFolder() && listing.name().startsWith(kStagingPrefix))
            DeleteTree(listing.path());
    }
}

QString MakeStagingFolder(const QString& root)
{
    QByteArray pattern = QFile::encodeName(root) + '/' + kStagingPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

SafetyCopyOutcome Failed(const QString& why)
{
    return {SafetyCopyOutcome::Result::Failed, why};
}

// The parts of a copy besides the database; the search dialog's files exist only once used.
const QString kSideFiles[] = {QStringLiteral("Velquist.ini"), QStringLiteral("searchCheck.sr"),
                              QStringLiteral("arCombo1.sr")};

SafetyCopyOutcome Build(const Diary& diary, const QString& staging, const std::atomic<bool>& stop)
{
    const DataFolder& data = diary.folder();
    const DataFolder copy = DataFolder::at(staging);
    const OnlineDatabaseCopy::Outcome copied = diary.copyTo(copy.databaseFile(), stop);
    if (copied.end == OnlineDatabaseCopy::End::Stopped)
        return {SafetyCopyOutcome::Result::Stopped, {}};
    if (copied.end == OnlineDatabaseCopy::End::Failed)
        return Failed(QStringLiteral("データベースをコピー出来ませんでした。\nエラー番号： %1")
                          .arg(copied.code));
    const bool sound = diary.isSoundCopy(copy.databaseFile(), &stop);
    // The program is closing: it does not wait for the rest.
    if (stop.load())
        return {SafetyCopyOutcome::Result::Stopped, {}};
    if (!sound)
        return Failed(QStringLiteral("コピーしたデータベースが検査を通りませんでした。\n"
                                     "日記のデータベースが壊れているおそれがあります。\n%1")
                          .arg(data.databaseFile()));
    for (const QString& name : kSideFiles) {
        if (GetPathKind(data.item(name)) == 0)
            continue;
        if (!CopyFileReplacing(QFile::encodeName(data.item(name)),
                               QFile::encodeName(copy.item(name))))
            return Failed(
                QStringLiteral("ファイルをコピー出来ませんでした。\n%1").arg(data.item(name)));
    }
    return {SafetyCopyOutcome::Result::Taken, {}};
}

} // namespace

SafetyCopyOutcome TakeSafetyCopy(const Diary& diary, const QString& root, QDate day,
                                 const std::atomic<bool>& stop)
{
    if (!MakePrivateFolderPath(root))
        return Failed(QStringLiteral("保存先のフォルダを作れませんでした。\n%1").arg(root));
    const QString target = root + QLatin1Char('/') + SafetyCopyFolderName(day);
    if (GetPathKindNoFollow(QFile::encodeName(target)) != 0)
        return Failed(QStringLiteral("この日の安全コピーは既にあります。\n%1").arg(target));
    RemoveStagingLeftovers(root);
    const QString staging = MakeStagingFolder(root);
    if (staging.isEmpty())
        return Failed(QStringLiteral("保存先のフォルダに書き込めませんでした。\n%1").arg(root));

    SafetyCopyOutcome outcome = Build(diary, staging, stop);
    // A non-empty folder is never replaced by a rename, so an existing copy stays as it is.
    if (outcome.result == SafetyCopyOutcome::Result::Taken &&
        std::rename(QFile::encodeName(staging).constData(),
                    QFile::encodeName(target).constData()) != 0)
        outcome = Failed(QStringLiteral("安全コピーを保存出来ませんでした。\n%1").arg(target));
    if (outcome.result != SafetyCopyOutcome::Result::Taken)
        DeleteTree(QFile::encodeName(staging));
    return outcome;
}
