/*
 * Tests ResolvedPath and IsSameOrBelow. ResolvedPath turns a path into the absolute one the system
 * reaches by following every link and dot entry, keeping a missing tail as written. IsSameOrBelow
 * decides whether one path lies in or under another. initTestCase builds one tree, shared by every
 * case, holding relative, absolute, chained, dangling and looping links. SystemErrorText is
 * checked for its Japanese wording of two errors.
 */
#include "common/ResolvedPath.h"
#include "common/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Where a path really leads, as the system walks it: what decides whether a file would land
// inside a folder the program must not write into.
class ResolvedPathTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QByteArray m_root; // the temporary folder, itself resolved (it may sit behind a link)

    // For example, at("data") gives the resolved root followed by "/data", so expected values
    // compare as plain bytes.
    QByteArray at(const char* relative) const { return m_root + '/' + relative; }

private slots:
    void initTestCase()
    {
        // With the root resolved first, no link above the temporary folder shows up in the
        // expected paths.
        m_root = QFile::encodeName(QDir(m_dir.path()).canonicalPath());
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("data/day"))));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("other"))));
        const auto link = [this](const char* target, const char* name) {
            QVERIFY(QFile::link(QString::fromUtf8(target), QString::fromUtf8(at(name))));
        };
        link("data", "to-data");               // relative, to a folder
        link("/nonexistent-velquist", "gone"); // absolute, to nothing
        link("data/new.md", "dangling");       // to a file not made yet
        // to-day reaches data/day only through to-data, so resolving it needs two link steps.
        link("to-data/day", "to-day");         // through another link
        link("loop-b", "loop-a");
        link("loop-a", "loop-b");
    }

    void resolves_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("resolved");
        QTest::newRow("plain") << at("data/day") << at("data/day");
        QTest::newRow("missing rest kept") << at("data/no/such.md") << at("data/no/such.md");
        // The dot, the doubled slash and the trailing slash all drop out.
        QTest::newRow("dot and slashes") << at("data/./day//") << at("data/day");
        QTest::newRow("up from a folder") << at("other/../data/x") << at("data/x");
        QTest::newRow("link to a folder") << at("to-data/x.md") << at("data/x.md");
        // The ".." applies to the link's target, data/day, so it leads to data and not back to the
        // folder that holds the link.
        QTest::newRow("up from a linked folder is up from its target")
            << at("to-day/../x") << at("data/x");
        QTest::newRow("link to nothing yet") << at("dangling") << at("data/new.md");
        // A link whose absolute target is missing still resolves to that target, with the rest of
        // the path appended.
        QTest::newRow("absolute link") << at("gone/x") << QByteArray("/nonexistent-velquist/x");
        // Going up from the root stays at the root.
        QTest::newRow("up past the root") << QByteArray("/../..") << QByteArray("/");
        // A link loop gives an empty result.
        QTest::newRow("loop") << at("loop-a/x") << QByteArray();
    }
    void resolves()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, resolved);
        QCOMPARE(ResolvedPath(path), resolved);
    }

    void relativePathsStartInTheCurrentFolder()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromUtf8(at("to-data"))));
        const QByteArray resolved = ResolvedPath("day/../Velquist.db3-journal");
        // The current folder is restored before the comparison, so a failing QCOMPARE cannot leave
        // later tests in the changed folder.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(resolved, at("data/Velquist.db3-journal"));
    }

    // Both sides are resolved before comparing, and the comparison is by whole path parts.
    void sameOrBelow()
    {
        QVERIFY(IsSameOrBelow(at("to-data"), at("data")));
        QVERIFY(IsSameOrBelow(at("dangling"), at("data")));
        QVERIFY(IsSameOrBelow(at("other/../to-day/x"), at("to-data")));
        QVERIFY(!IsSameOrBelow(at("other/x"), at("data")));
        QVERIFY(!IsSameOrBelow(at("data-x"), at("data"))); // a neighbour sharing the start
        QVERIFY(IsSameOrBelow(at("other"), "/"));
        // A path through a loop does not resolve, and it counts as not below anything.
        QVERIFY(!IsSameOrBelow(at("loop-a"), at("data")));
        // Other names of the same folders: by identity, every one of them counts.
        const int held = open(at("data").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        // On Linux, a /proc/self/fd entry is a link to the folder the descriptor holds open.
        const QByteArray heldName = "/proc/self/fd/" + QByteArray::number(held);
        const bool throughDescriptor = IsSameOrBelow(heldName + "/day/x", at("to-data"));
        const bool ofDescriptor = IsSameOrBelow(at("other/x"), heldName + "/..");
        const bool besideDescriptor = IsSameOrBelow(at("other/x"), heldName);
        // The descriptor is closed before the checks run, so a failing QVERIFY cannot leave it
        // open.
        close(held);
        QVERIFY(throughDescriptor);
        QVERIFY(ofDescriptor);
        QVERIFY(!besideDescriptor);
        QVERIFY(IsSameOrBelow(at("data/./day//../new.md"), at("to-day/..")));
        // data/x lies beside data/no-such-folder, not below it, even though that folder is
        // missing.
        QVERIFY(!IsSameOrBelow(at("data/x"), at("data/no-such-folder")));
    }

    void systemReasonsInJapanese()
    {
        QCOMPARE(SystemErrorText(ENOSPC), QStringLiteral("ディスクに空きがありません"));
        QCOMPARE(SystemErrorText(EACCES), QStringLiteral("許可がありません"));
        QVERIFY(!SystemErrorText(EXDEV).isEmpty()); // the C library's words
    }
};

QTEST_GUILESS_MAIN(ResolvedPathTest)
#include "tst_resolved_path.moc"
