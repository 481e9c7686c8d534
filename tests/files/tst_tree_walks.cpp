/*
 * Tests the file-tree walks behind backups and restores: counting a tree, mirroring one tree onto
 * another under the backup or restore rule, pruning what the other tree lacks, whole-folder copies
 * and the archive mark. init creates a scratch folder with an empty source and destination.
 * mirror() and prune() wrap each walk in a WalkProgress over a RecordingProgress and the shared
 * abort flag, then store the walk's item count in the fixture. The tests check the results through
 * snapshots, file modes, the counters, and the recorded "position" and "text" calls.
 */
#include "TreeFixture.h"
#include "common/PathKind.h"
#include "files/ArchiveMark.h"
#include "files/FolderCopy.h"
#include "files/MirrorCopy.h"
#include "files/Paths.h"
#include "files/TreeWalks.h"
#include "files/WalkProgress.h"
#include "support/ShareableUmask.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// A fixed past moment, so that times can be set and compared exactly.
constexpr qint64 kSomeTime = 1700000000; // a fixed past moment for modification times

// Uses lstat, so a link reports its own mode and not its target's. The mask 07777 keeps the
// permission bits and the setuid, setgid and sticky bits, and drops the file type.
int Mode(const QString& path)
{
    struct stat status;
    lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

bool IsLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

// `source` copied whole into the folder `into`, files with their own modes.
bool CopyWhole(const QString& source, const QString& into)
{
    // CopyPermissions::Source keeps each file's own mode. The notes the copy writes are discarded.
    CopyNotes notes;
    return ShellCopyFolder(Native(source), Native(into), CopyPermissions::Source, notes);
}

} // namespace

class TreeWalksTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_destination;
    // Read by WalkProgress during a walk. Setting it to 1 asks the walk to stop.
    std::atomic<int> m_abort{0};
    // Records each progress call as a string such as "position 2" or "text 進捗： 66%".
    std::unique_ptr<RecordingProgress> m_progress;
    // Folders and files the walks have counted. Tests reset these to zero between walks whose
    // counts they check.
    int m_folders = 0;
    int m_files = 0;
    // Entries begun by the last walk, taken from its WalkProgress.
    int m_items = 0;

    QString source(const QString& relative) const { return m_source + QLatin1Char('/') + relative; }
    QString destination(const QString& relative) const
    {
        return m_destination + QLatin1Char('/') + relative;
    }
    // Tests of the archive mark skip themselves when the scratch file system refuses extended
    // attributes.
    bool marksWork() const { return KeepsExtendedAttributes(m_dir->path()); }

    // Walks the source onto the destination; returns the failures.
    int mirror(JobKind kind, int total = 100)
    {
        // The byte length of the source root is passed along with the two roots. The walk adds its
        // counts to m_folders and m_files.
        WalkProgress walk(*m_progress, m_abort, total);
        MirrorCopyTree(kind, Native(m_source).size(), Native(m_source), Native(m_destination),
                       m_folders, m_files, walk);
        m_items = walk.items();
        return walk.failures();
    }
    // Prunes from the destination what the source lacks; returns the failures.
    int prune(int total = 100)
    {
        WalkProgress walk(*m_progress, m_abort, total);
        // Arguments run the other way from mirror: the walk goes through the destination and looks
        // up each entry in the source.
        PruneTree(Native(m_destination).size(), Native(m_destination), Native(m_source), m_folders,
                  m_files, walk);
        m_items = walk.items();
        return walk.failures();
    }

    // `dir` as the scratch folder, with its empty source and destination.
    void makeScratch(std::unique_ptr<QTemporaryDir> dir)
    {
        m_dir = std::move(dir);
        QVERIFY(m_dir && m_dir->isValid());
        m_source = m_dir->filePath(QStringLiteral("source"));
        m_destination = m_dir->filePath(QStringLiteral("destination"));
        QVERIFY(QDir().mkpath(m_source));
        QVERIFY(QDir().mkpath(m_destination));
    }

private slots:
    // Runs before each test function, so every test starts with empty trees, no abort, a fresh
    // recorder and zero counters.
    void init()
    {
        makeScratch(std::make_unique<QTemporaryDir>(ScratchTemplate()));
        m_abort = 0;
        m_progress = std::make_unique<RecordingProgress>();
        m_folders = m_files = m_items = 0;
    }

    // The name is the part after the last slash and the parent the part before it. No slash gives
    // an empty parent, and a trailing slash gives an empty name.
    void fileNameOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::newRow("nested") << QStringLiteral("/home/u/Documents/Velquist")
                                << QStringLiteral("Velquist")
                                << QStringLiteral("/home/u/Documents");
        QTest::newRow("no slash") << QStringLiteral("Velquist") << QStringLiteral("Velquist")
                                  << QString();
        QTest::newRow("trailing slash")
            << QStringLiteral("a/b/") << QString() << QStringLiteral("a/b");
    }
    void fileNameOf()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QCOMPARE(FileNameOf(path), name);
        QCOMPARE(ParentOf(path), parent);
    }

    // The rows show truncation and not rounding: 2 of 3 is 66%, not 67%. A total of zero shows
    // 100%.
    void percentText_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("29 of 100 truncates") << 29 << 100 << QStringLiteral("進捗： 28%");
        QTest::newRow("2 of 3") << 2 << 3 << QStringLiteral("進捗： 66%");
        QTest::newRow("all") << 100 << 100 << QStringLiteral("進捗： 100%");
        QTest::newRow("beyond a wide bar") << 70000 << 140000 << QStringLiteral("進捗： 50%");
        QTest::newRow("nothing counted") << 3 << 0 << QStringLiteral("進捗： 100%");
    }
    void percentText()
    {
        QFETCH(int, items);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(WalkProgress::PercentText(items, total), text);
    }

    // Hidden entries count, and the link "up" counts as a file without being entered, although it
    // points above the tree. Folders a and a/b make 2. The files x, .hidden, .top and up make 4,
    // which added to the starting 10 gives 14.
    void countTreeCountsEveryDepthWithoutEnteringLinks()
    {
        WriteFile(source(QStringLiteral("a/b/x")), "x");
        WriteFile(source(QStringLiteral("a/.hidden")), "h");
        WriteFile(source(QStringLiteral(".top")), "t");
        QVERIFY(QFile::link(QStringLiteral("../.."), source(QStringLiteral("a/b/up"))));
        int folders = 0;
        // Starting at 10 shows that CountTree adds to the counters and does not reset them.
        int files = 10; // the counters are only ever added to
        CountTree(Native(m_source), folders, files);
        QCOMPARE(folders, 2);
        QCOMPARE(files, 14);
    }

    // With nothing to walk, there are no progress calls, no counts and no items.
    void emptySourceMakesNoReport()
    {
        QCOMPARE(mirror(JobKind::UpdateBackup), 0);
        QCOMPARE(prune(), 0);
        QVERIFY(m_progress->calls.isEmpty());
        QCOMPARE(m_folders + m_files + m_items, 0);
    }

    // sub already exists in the destination, so the walk enters it, copies both files and reports
    // sub's own entry after them. m_folders stays 0 because no folder was created.
    void reportsFollowEachEntryAndAFolderComesAfterItsContent()
    {
        WriteFile(source(QStringLiteral("sub/one")), "1");
        WriteFile(source(QStringLiteral("sub/two")), "2");
        QVERIFY(QDir().mkpath(destination(QStringLiteral("sub"))));
        QCOMPARE(mirror(JobKind::UpdateBackup, 3), 0);
        const QStringList expected{
            QStringLiteral("position 2"), QStringLiteral("text 進捗： 66%"),
            QStringLiteral("position 3"), QStringLiteral("text 進捗： 100%"),
            QStringLiteral("position 3"), QStringLiteral("text 進捗： 100%")};
        QCOMPARE(m_progress->calls, expected);
        QCOMPARE(m_files, 2);
        QCOMPARE(m_folders, 0);
    }

    // Under UpdateBackup, a file is copied while it carries the archive mark. Clearing the mark
    // means it was backed up, and rewriting it sets the mark again. After the update the source
    // never keeps the mark.
    void backupRuleFollowsTheMark_data()
    {
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<bool>("copied");
        QTest::newRow("never backed up") << false << false << true;
        QTest::newRow("backed up, unchanged") << true << false << false;
        QTest::newRow("changed after the backup") << true << true << true;
    }
    void backupRuleFollowsTheMark()
    {
        QFETCH(bool, cleared);
        QFETCH(bool, rewritten);
        QFETCH(bool, copied);
        if (!marksWork())
            QSKIP("the scratch file system refuses user extended attributes");
        WriteFile(source(QStringLiteral("f")), "new");
        SetModified(source(QStringLiteral("f")), kSomeTime);
        WriteFile(destination(QStringLiteral("f")), "old");
        if (cleared)
            QVERIFY(ClearArchiveAttribute(Native(source(QStringLiteral("f")))));
        if (rewritten) {
            WriteFile(source(QStringLiteral("f")), "newer");
            SetModified(source(QStringLiteral("f")), kSomeTime + 1);
        }
        QCOMPARE(mirror(JobKind::UpdateBackup), 0);
        QCOMPARE(m_files, copied ? 1 : 0);
        QCOMPARE(ReadFile(destination(QStringLiteral("f"))),
                 copied ? ReadFile(source(QStringLiteral("f"))) : QByteArray("old"));
        QVERIFY(!HasArchiveAttribute(Native(source(QStringLiteral("f")))));
    }

    // A restore replaces a data file only when the backup's file is strictly newer. Equal or older
    // times leave the data as it was.
    void restoreRuleCopiesOnlyStrictlyNewer_data()
    {
        QTest::addColumn<int>("backupNewerBy");
        QTest::addColumn<bool>("copied");
        QTest::newRow("equal times") << 0 << false;
        QTest::newRow("one second newer") << 1 << true;
        QTest::newRow("one second older") << -1 << false;
    }
    void restoreRuleCopiesOnlyStrictlyNewer()
    {
        QFETCH(int, backupNewerBy);
        QFETCH(bool, copied);
        WriteFile(source(QStringLiteral("d/f")), "backup");
        SetModified(source(QStringLiteral("d/f")), kSomeTime + backupNewerBy);
        WriteFile(destination(QStringLiteral("d/f")), "data");
        SetModified(destination(QStringLiteral("d/f")), kSomeTime);
        QCOMPARE(mirror(JobKind::Restore), 0);
        QCOMPARE(m_files, copied ? 1 : 0);
        QCOMPARE(ReadFile(destination(QStringLiteral("d/f"))),
                 QByteArray(copied ? "backup" : "data"));
        if (copied) {
            // The copy carries the source's modification time, checked to the nanosecond.
            QCOMPARE(ModifiedNanoseconds(destination(QStringLiteral("d/f"))),
                     (kSomeTime + 1) * 1000000000);
            if (marksWork())
                QVERIFY(!HasArchiveAttribute(Native(destination(QStringLiteral("d/f")))));
        }
    }

    // A backup mirrors the data folder's modes. What a restore brings into the data folder is
    // its owner's alone, as everything the program makes there, and a file it replaces keeps
    // the mode its owner gave it. Folders either makes are their owner's alone.
    void copiesKeepTimesSetModesAndReplaceReadOnlyTargets_data()
    {
        // Backup: "kept" takes the source's 0440 and new files the source's 0644. Restore: "kept"
        // keeps the destination's 0400 and new files get 0600. Folders made are 0700 either way.
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<int>("replacedMode");
        QTest::addColumn<int>("newMode");
        QTest::newRow("backup") << JobKind::UpdateBackup << 0440 << 0644;
        QTest::newRow("restore") << JobKind::Restore << 0400 << 0600;
    }
    void copiesKeepTimesSetModesAndReplaceReadOnlyTargets()
    {
        QFETCH(JobKind, kind);
        QFETCH(int, replacedMode);
        QFETCH(int, newMode);
        // Holds a known umask for the test. The checks that source files are 0644 and folders 0755
        // confirm it.
        const ShareableUmask umask;
        WriteFile(source(QStringLiteral("kept")), "content");
        QVERIFY(QFile::setPermissions(source(QStringLiteral("kept")),
                                      QFile::ReadOwner | QFile::ReadGroup));
        SetModified(source(QStringLiteral("kept")), kSomeTime + 5);
        WriteFile(destination(QStringLiteral("kept")), "stale");
        QVERIFY(QFile::setPermissions(destination(QStringLiteral("kept")), QFile::ReadOwner));
        SetModified(destination(QStringLiteral("kept")), kSomeTime);
        for (const QString& name : {QStringLiteral("fresh"), QStringLiteral("day/inner/photo")}) {
            WriteFile(source(name), "fresh");
            QCOMPARE(Mode(source(name)), 0644);
            SetModified(source(name), kSomeTime);
        }
        QCOMPARE(Mode(source(QStringLiteral("day/inner"))), 0755);

        QCOMPARE(mirror(kind), 0);
        // kept and fresh are copied as two files. day is created whole and counted once as a
        // folder, with inner and photo inside it.
        QCOMPARE(m_files, 2);
        QCOMPARE(m_folders, 1);
        QCOMPARE(RestoredSnapshot(m_destination), RestoredSnapshot(m_source));
        QCOMPARE(Mode(destination(QStringLiteral("kept"))), replacedMode);
        QCOMPARE(Mode(destination(QStringLiteral("fresh"))), newMode);
        QCOMPARE(Mode(destination(QStringLiteral("day/inner/photo"))), newMode);
        QCOMPARE(Mode(destination(QStringLiteral("day"))), 0700);
        QCOMPARE(Mode(destination(QStringLiteral("day/inner"))), 0700);
    }

    // A folder missing from the destination is copied whole, hidden files included, and counted as
    // one folder with no files. It makes one report: position 1 of 5, which is 20%.
    void missingSubFolderIsCopiedWholeAndCountedOnce()
    {
        WriteFile(source(QStringLiteral("day/a.txt")), "a");
        WriteFile(source(QStringLiteral("day/deeper/b.txt")), "b");
        WriteFile(source(QStringLiteral("day/.hidden")), "h");
        QCOMPARE(mirror(JobKind::UpdateBackup, 5), 0);
        QCOMPARE(m_folders, 1);
        QCOMPARE(m_files, 0);
        QCOMPARE(m_progress->calls,
                 QStringList({QStringLiteral("position 1"), QStringLiteral("text 進捗： 20%")}));
        QCOMPARE(ContentSnapshot(m_destination), ContentSnapshot(m_source));
    }

    // Each large file is 8 MB, so the copy in hand is still busy when the abort arrives.
    void abortLetsTheEntryInHandFinishAndStartsNoOther()
    {
        // Whatever entry the listing yields first is finished; then no level starts another.
        const QByteArray large(8 * 1024 * 1024, 'L');
        for (const QString& folder : {QStringLiteral("a"), QStringLiteral("b")}) {
            QVERIFY(QDir().mkpath(destination(folder + QStringLiteral("/inner"))));
            WriteFile(source(folder + QStringLiteral("/inner/large.bin")), large);
            WriteFile(source(folder + QStringLiteral("/inner/small.txt")), "s");
            WriteFile(source(folder + QStringLiteral("/side.txt")), "s");
        }
        WriteFile(source(QStringLiteral("top.txt")), "t");
        // The abort is set at the very first report, so only the entry then in hand may complete.
        m_progress->onPosition = [this](int) { m_abort = 1; };
        QCOMPARE(mirror(JobKind::Restore), 0);

        QCOMPARE(m_files, 1);
        QCOMPARE(m_folders, 0);
        int positions = 0;
        for (const QString& call : m_progress->calls)
            positions += call.startsWith(QStringLiteral("position")) ? 1 : 0;
        // Every entry begun got its report.
        QCOMPARE(positions, m_items); // every entry begun got its report
        // At most the first file and the folders above it, for example a, a/inner and large.bin.
        QVERIFY(m_items <= 3);        // the first file and the folders above it
        // Any file present in the destination is complete: no partial copy of a large file is
        // left.
        for (const QString& copied : ContentSnapshot(m_destination).keys()) {
            if (QFileInfo(destination(copied)).isFile())
                QCOMPARE(ReadFile(destination(copied)), ReadFile(source(copied)));
        }
    }

    // Removes gone.txt, old (with x and y/z) and shared/.gone2. That is two files and one folder,
    // with old counted once and its contents not walked. Items are the six entries at the visited
    // levels: keep, gone.txt, old, shared, keep2 and .gone2.
    void pruneDeletesWhatTheOtherTreeLacks()
    {
        WriteFile(source(QStringLiteral("keep")), "k");
        WriteFile(source(QStringLiteral("shared/keep2")), "k");
        WriteFile(destination(QStringLiteral("keep")), "k");
        WriteFile(destination(QStringLiteral("gone.txt")), "g");
        WriteFile(destination(QStringLiteral("old/x")), "x");
        WriteFile(destination(QStringLiteral("old/y/z")), "z");
        WriteFile(destination(QStringLiteral("shared/keep2")), "k");
        WriteFile(destination(QStringLiteral("shared/.gone2")), "g");
        QCOMPARE(prune(), 0);
        QCOMPARE(m_folders, 1);
        QCOMPARE(m_files, 2);
        QCOMPARE(m_items, 6);
        QCOMPARE(ContentSnapshot(m_destination).keys(),
                 QStringList({QStringLiteral("keep"), QStringLiteral("shared"),
                              QStringLiteral("shared/keep2")}));
    }

    void readOnlyEntriesArePrunedThroughTheRetry()
    {
        // Deletion is refused to the owner only while the holding folder is read-only, and only
        // to an unprivileged user: the walk runs as one in a child process, in a scratch
        // folder it can reach wherever the build lies.
        makeScratch(MakeSharedScratch());
        if (QTest::currentTestFailed())
            return;
        // locked stays, because it holds keep, which the source has. oldro is missing from the
        // source and holds a read-only folder with a read-only file.
        WriteFile(source(QStringLiteral("locked/keep")), "k");
        WriteFile(destination(QStringLiteral("locked/keep")), "k");
        WriteFile(destination(QStringLiteral("locked/ro.txt")), "r");
        WriteFile(destination(QStringLiteral("oldro/inner/ro.txt")), "r");
        QVERIFY(HandToUnprivilegedUser(m_dir->path()));
        for (const char* readOnly : {"locked/ro.txt", "oldro/inner/ro.txt"})
            QVERIFY(chmod(QFile::encodeName(destination(QLatin1String(readOnly))).constData(),
                          0444) == 0);
        // The folders are set to 0555 last, after the files inside them have been made read-only.
        for (const char* readOnly : {"locked", "oldro/inner", "oldro"})
            QVERIFY(chmod(QFile::encodeName(destination(QLatin1String(readOnly))).constData(),
                          0555) == 0);

        // The prune runs in a child process as an unprivileged user. The counters live in the
        // child's memory, so the lambda returns them as the text "folders files failures". An
        // empty optional means no report came back.
        const std::optional<QByteArray> report = RunUnprivileged([this] {
            const int failures = prune();
            return QByteArray::number(m_folders) + ' ' + QByteArray::number(m_files) + ' ' +
                   QByteArray::number(failures);
        });
        QVERIFY(report);
        const QList<QByteArray> results = report->split(' ');
        QCOMPARE(results.size(), 3);
        // oldro is deleted whole, with its read-only content, and counted as one folder.
        QCOMPARE(results[0].toInt(), 1); // oldro with its read-only content
        QCOMPARE(results[1].toInt(), 1); // locked/ro.txt
        QCOMPARE(results[2].toInt(), 0);
        QCOMPARE(ContentSnapshot(m_destination).keys(),
                 QStringList({QStringLiteral("locked"), QStringLiteral("locked/keep")}));
    }

    // a/loop points to .. and a/out points to a folder outside both trees. Copying, pruning and
    // deleting must treat these as links and never follow them.
    void symbolicLinksAreCopiedAsLinksAndNeverEntered()
    {
        const QString outside = m_dir->filePath(QStringLiteral("outside"));
        WriteFile(outside + QStringLiteral("/precious"), "p");
        WriteFile(source(QStringLiteral("a/f")), "f");
        QVERIFY(QFile::link(QStringLiteral(".."), source(QStringLiteral("a/loop"))));
        QVERIFY(QFile::link(outside, source(QStringLiteral("a/out"))));
        QVERIFY(QDir().mkpath(destination(QStringLiteral("a"))));

        QCOMPARE(mirror(JobKind::UpdateBackup), 0);
        // Items are a, f, loop and out. Neither link is entered.
        QCOMPARE(m_items, 4);
        QVERIFY(IsLink(destination(QStringLiteral("a/loop"))));
        QCOMPARE(QFile::symLinkTarget(destination(QStringLiteral("a/out"))), outside);
        QCOMPARE(ContentSnapshot(m_destination), ContentSnapshot(m_source));

        // A whole-folder copy also keeps the links as links, inside whole/source.
        QVERIFY(CopyWhole(m_source, m_dir->filePath(QStringLiteral("whole"))));
        QCOMPARE(ContentSnapshot(m_dir->filePath(QStringLiteral("whole/source"))),
                 ContentSnapshot(m_source));

        QVERIFY(QFile::remove(source(QStringLiteral("a/out"))));
        m_folders = m_files = 0;
        // With out removed from the source, the prune deletes the destination's link as one file.
        QCOMPARE(prune(), 0);
        QCOMPARE(m_files, 1);
        QVERIFY(!IsLink(destination(QStringLiteral("a/out"))));
        // DeleteTree removes the source with its links but never enters them, so the file outside
        // survives.
        QVERIFY(DeleteTree(Native(m_source)));
        QVERIFY(!QFileInfo::exists(m_source));
        QCOMPARE(ReadFile(outside + QStringLiteral("/precious")), QByteArray("p"));
    }

    // A link can carry no changed-since-last-backup mark: an update compares it with its copy
    // in the backup instead, and copies it again only when it changed.
    void linksAreBackedUpAgainOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("copied");
        QTest::newRow("unchanged") << QString() << 0;
        QTest::newRow("other target") << QStringLiteral("target") << 1;
        QTest::newRow("other time") << QStringLiteral("time") << 1;
        QTest::newRow("a file in the backup") << QStringLiteral("file") << 1;
    }
    void linksAreBackedUpAgainOnlyWhenChanged()
    {
        QFETCH(QString, change);
        QFETCH(int, copied);
        const QByteArray link = Native(source(QStringLiteral("link")));
        QCOMPARE(symlink("elsewhere/target.txt", link.constData()), 0);
        SetModified(link, kSomeTime);
        QCOMPARE(mirror(JobKind::UpdateBackup), 0);
        // The first update copies the link once.
        QCOMPARE(m_files, 1);
        if (change == QStringLiteral("target")) {
            QCOMPARE(unlink(link.constData()), 0);
            QCOMPARE(symlink("other.txt", link.constData()), 0);
            SetModified(link, kSomeTime);
        } else if (change == QStringLiteral("time")) {
            SetModified(link, kSomeTime + 1);
        } else if (change == QStringLiteral("file")) {
            QVERIFY(QFile::remove(destination(QStringLiteral("link"))));
            WriteFile(destination(QStringLiteral("link")), "a file");
        }

        m_files = 0;
        QCOMPARE(mirror(JobKind::UpdateBackup), 0);
        QCOMPARE(m_files, copied);
        // After the second update, both trees match again.
        QCOMPARE(Snapshot(m_destination), Snapshot(m_source));
    }

    // Names unpacked from Windows archives are CP932 bytes; none may be lost or miscounted.
    void namesThatAreNotUtf8AreWalkedLikeAnyOther()
    {
        const QByteArray from = Native(m_source);
        const QByteArray to = Native(m_destination);
        // Native keeps the names as raw bytes. Paths are built from bytes so that no decoding
        // happens on the way.
        const QByteArray folder = '/' + Cp932FolderName;
        WriteFile(from + '/' + Cp932FileName, "top");
        WriteFile(from + folder + '/' + Cp932FileName, "inside");
        WriteFile(from + "/d" + folder + "/x", "deeper");
        int folders = 0;
        int files = 0;
        CountTree(from, folders, files);
        // Three folders (the top one, d, and d/ inside it) and three files (the top file, the one
        // inside the folder, and x).
        QCOMPARE(folders, 3);
        QCOMPARE(files, 3);

        QVERIFY(QDir().mkpath(destination(QStringLiteral("d"))));
        // The destination already has d and d/<folder>. The mirror therefore creates only the top
        // folder whole, and copies the top file and x as files.
        QCOMPARE(mkdir((to + "/d" + folder).constData(), 0777), 0);
        QCOMPARE(mirror(JobKind::Restore), 0);
        QCOMPARE(m_files, 2); // the top file, and x inside the folder that was there
        QCOMPARE(m_folders, 1);
        QCOMPARE(RestoredSnapshot(m_destination), RestoredSnapshot(m_source));
        QVERIFY(
            RestoredSnapshot(m_destination).contains(QStringLiteral("ソフト/表計算シート.txt")));

        m_folders = m_files = 0;
        // The second restore finds nothing strictly newer.
        QCOMPARE(mirror(JobKind::Restore), 0); // nothing newer: nothing copied
        QCOMPARE(m_files + m_folders, 0);

        QVERIFY(DeleteEntry(from + '/' + Cp932FileName));
        QVERIFY(DeleteTree(from + folder));
        // A kind of 0 means nothing is found at that path.
        QCOMPARE(GetPathKindNoFollow(from + folder), 0);
        QCOMPARE(prune(), 0);
        // The prune deletes the top file and the top folder, one of each.
        QCOMPARE(m_files, 1);
        QCOMPARE(m_folders, 1);
        QCOMPARE(RestoredSnapshot(m_destination), RestoredSnapshot(m_source));
    }

    // A whole-folder copy puts the folder itself inside `into` as into/source, creating the
    // missing parents. It merges: f is overwritten, sub/g is added, and extra stays.
    void shellCopyFolderMergesAndRefusesItsOwnInside()
    {
        WriteFile(source(QStringLiteral("f")), "new");
        WriteFile(source(QStringLiteral("sub/g")), "g");
        const QString into = m_dir->filePath(QStringLiteral("made/on/the/way"));
        WriteFile(into + QStringLiteral("/source/f"), "old");
        WriteFile(into + QStringLiteral("/source/extra"), "e");
        QVERIFY(CopyWhole(m_source, into));
        QCOMPARE(ReadFile(into + QStringLiteral("/source/f")), QByteArray("new"));
        QCOMPARE(ReadFile(into + QStringLiteral("/source/sub/g")), QByteArray("g"));
        QCOMPARE(ReadFile(into + QStringLiteral("/source/extra")), QByteArray("e"));

        const auto before = Snapshot(m_source);
        // A copy into the folder itself, or into a descendant that does not exist yet, is refused
        // and leaves the source untouched.
        QVERIFY(!CopyWhole(m_source, m_source));
        QVERIFY(!CopyWhole(m_source, source(QStringLiteral("sub/not/yet"))));
        QCOMPARE(Snapshot(m_source), before);
        // A missing source fails.
        QVERIFY(!CopyWhole(source(QStringLiteral("missing")), into));
    }

    void failedCopiesAreCountedNotReportedAsDone()
    {
        // A file in the source meets a folder in the destination, and a folder in the source meets
        // a file. Each is one failure and one item begun, and neither is counted as copied.
        WriteFile(source(QStringLiteral("file-here")), "f");
        WriteFile(destination(QStringLiteral("file-here/blocking")), "b");
        WriteFile(source(QStringLiteral("folder-here/x")), "x");
        WriteFile(destination(QStringLiteral("folder-here")), "a file in the way");
        QCOMPARE(mirror(JobKind::UpdateBackup), 2);
        QCOMPARE(m_files, 0);
        QCOMPARE(m_folders, 0);
        QCOMPARE(m_items, 2);
    }

    // Writing a file sets its archive mark. Clearing the mark changes nothing else, and writing
    // again sets it again.
    void archiveMarkFollowsModification()
    {
        if (!marksWork())
            QSKIP("the scratch file system refuses user extended attributes");
        const QString file = source(QStringLiteral("f"));
        WriteFile(file, "one");
        SetModified(file, kSomeTime);
        QVERIFY(HasArchiveAttribute(Native(file)));
        const auto before = Snapshot(m_source);
        QVERIFY(ClearArchiveAttribute(Native(file)));
        QVERIFY(!HasArchiveAttribute(Native(file)));
        QCOMPARE(Snapshot(m_source), before); // content, permissions and times untouched
        WriteFile(file, "two");
        QVERIFY(HasArchiveAttribute(Native(file)));

        // A missing file reports no mark, and clearing its mark fails.
        QVERIFY(!HasArchiveAttribute(Native(source(QStringLiteral("missing")))));
        QVERIFY(!ClearArchiveAttribute(Native(source(QStringLiteral("missing")))));
    }
};

// QTEST_GUILESS_MAIN creates the application object without a GUI and runs each test function.
QTEST_GUILESS_MAIN(TreeWalksTest)
#include "tst_tree_walks.moc"
