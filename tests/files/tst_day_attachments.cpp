/*
 * Tests the folder that holds one day's attachments: its name from the date, a count of its
 * first-level entries that do not start with a dot, its removal when empty, its creation, copying
 * chosen files into it by their native byte paths, and listing the days of a range that have
 * attachments. It also tests mapping a path as Qt displays it back to its bytes on disk, including
 * names Qt cannot show exactly. Each test gets a fresh temporary tree with a data folder and a
 * separate folder for the user's chosen files.
 */
#include "TreeFixture.h"
#include "common/WindowsText.h"
#include "files/DayAttachments.h"
#include "files/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QDate day(2024, 3, 5);

// copyIn takes byte paths, so each chosen path is converted with Native in its own order.
QList<QByteArray> Natives(const QStringList& paths)
{
    QList<QByteArray> natives;
    for (const QString& path : paths)
        natives.append(Native(path));
    return natives;
}

} // namespace

class DayAttachmentsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;   // the data folder
    QString m_chosen; // where the user's own files are

    // The day's folder is year_month_day with zero padding, built by hand here so the tests do not
    // lean on the code they check.
    QString dayFolder() const { return m_data + QStringLiteral("/2024_03_05"); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(ScratchTemplate());
        QVERIFY(m_dir->isValid());
        m_data = m_dir->filePath(QStringLiteral("Velquist"));
        m_chosen = m_dir->filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(QDir().mkpath(m_chosen));
    }

    void folderIsNamedAfterTheDay()
    {
        QCOMPARE(DayAttachments(m_data, day).folder(), dayFolder());
        // A three-digit year is padded to four digits, giving "0987".
        QCOMPARE(DayAttachments(m_data, QDate(987, 12, 31)).folder(),
                 m_data + QStringLiteral("/0987_12_31"));
    }

    // Entries are "name" for a file and "name/" for a folder; "-" stands for no folder at all.
    void countLeavesOutHiddenEntriesAndRemovesAnEmptyFolder_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("folderRemains");
        QTest::newRow("no folder") << QStringList{QStringLiteral("-")} << 0 << false;
        // The folder exists but holds nothing: it counts 0 and removeIfEmpty deletes it.
        QTest::newRow("emptied from outside") << QStringList{} << 0 << false;
        // Hidden entries are left out of the count yet still keep the folder from being removed.
        QTest::newRow("only hidden entries")
            << QStringList{QStringLiteral(".hidden"), QStringLiteral(".cache/")} << 0 << true;
        // An empty sub-folder counts as one entry.
        QTest::newRow("one empty sub-folder")
            << QStringList{QStringLiteral("photos/")} << 1 << true;
        // a.jpg, "no dot" and photos count, giving 3; .hidden is left out and the files inside
        // photos are not counted.
        QTest::newRow("first level only")
            << QStringList{QStringLiteral("a.jpg"),        QStringLiteral("no dot"),
                           QStringLiteral(".hidden"),      QStringLiteral("photos/"),
                           QStringLiteral("photos/b.jpg"), QStringLiteral("photos/c.jpg")}
            << 3 << true;
    }
    void countLeavesOutHiddenEntriesAndRemovesAnEmptyFolder()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, count);
        QFETCH(bool, folderRemains);
        // The day folder is made for every row but "-", including the row with no entries.
        if (entries != QStringList{QStringLiteral("-")})
            QVERIFY(QDir().mkpath(dayFolder()));
        for (const QString& entry : entries) {
            if (entry == QStringLiteral("-"))
                continue;
            // A trailing slash marks a folder; listing photos/ before the files in it makes the
            // folder exist first.
            if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(dayFolder() + QLatin1Char('/') + entry));
            else
                WriteFile(dayFolder() + QLatin1Char('/') + entry, "x");
        }

        DayAttachments attachments(m_data, day);
        QCOMPARE(attachments.count(), count);
        attachments.removeIfEmpty();
        QCOMPARE(QFileInfo(dayFolder()).isDir(), folderRemains);
    }

    // A file chooser hands a CP932 name over as Qt shows it: U+FFFD for each byte that is not
    // UTF-8. The name is found again, counted and copied under its own bytes.
    void windowsNamesAreFoundFromWhatQtShowsAndCopied()
    {
        const QByteArray chosen = Native(m_chosen);
        // The path is built from raw bytes, so the names on disk are exactly those bytes and not a
        // UTF-8 spelling.
        const QByteArray sheet = chosen + '/' + Cp932FolderName + '/' + Cp932FileName;
        WriteFile(sheet, "sheet");
        const QString shown = m_chosen + QLatin1Char('/') + QFile::decodeName(Cp932FolderName) +
                              QLatin1Char('/') + QFile::decodeName(Cp932FileName);
        // The replacement character shows that decoding lost bytes, so the shown path cannot
        // simply be encoded back.
        QVERIFY(shown.contains(QChar::ReplacementCharacter));
        // NativePathOf recovers the original bytes from the lossy shown path by finding the
        // matching entry on disk.
        QCOMPARE(NativePathOf(shown), sheet);
        // A name that is valid UTF-8 maps to its plain native encoding.
        QCOMPARE(NativePathOf(m_chosen + QStringLiteral("/写真.jpg")),
                 Native(m_chosen + QStringLiteral("/写真.jpg")));
        // 表 and 予 both end in 0x5C; Qt shows the two names alike, so neither is guessed.
        WriteFile(chosen + "/\x95\x5C.txt", "1");
        WriteFile(chosen + "/\x97\x5C.txt", "2");
        // Two entries match the same shown name, so NativePathOf returns an empty path instead of
        // choosing one.
        QVERIFY(NativePathOf(m_chosen + QFile::decodeName("/\x95\x5C.txt")).isEmpty());

        const DayAttachments attachments(m_data, day);
        QVERIFY(attachments.makeFolder());
        QCOMPARE(attachments.copyIn({NativePathOf(shown)}), 1);
        // The copy keeps the CP932 bytes of its name, not a UTF-8 spelling of it.
        QVERIFY(!QFileInfo::exists(dayFolder() + QStringLiteral("/表計算シート.txt")));
        // ContentSnapshot lists the copy under the same readable spelling ReadableFileName gives
        // below, while the existence check above shows the bytes on disk are not that spelling.
        QCOMPARE(ContentSnapshot(dayFolder()).keys(),
                 QStringList{QStringLiteral("表計算シート.txt")});
        QCOMPARE(attachments.count(), 1);
        QCOMPARE(ReadableFileName(Cp932FileName), QStringLiteral("表計算シート.txt"));
    }

    void aFileInPlaceOfTheFolderCountsNothingAndStays()
    {
        // A plain file stands where the day's folder belongs: it counts nothing, removeIfEmpty
        // leaves it and makeFolder reports failure.
        WriteFile(dayFolder(), "not a folder");
        DayAttachments attachments(m_data, day);
        QCOMPARE(attachments.count(), 0);
        attachments.removeIfEmpty();
        QCOMPARE(ReadFile(dayFolder()), QByteArray("not a folder"));
        QVERIFY(!attachments.makeFolder());
    }

    void makeFolderCreatesItOnceAndKeepsWhatItHolds()
    {
        const DayAttachments attachments(m_data, day);
        QVERIFY(attachments.makeFolder());
        WriteFile(dayFolder() + QStringLiteral("/kept.txt"), "kept");
        // A second makeFolder on an existing folder succeeds and leaves what it holds.
        QVERIFY(attachments.makeFolder());
        QCOMPARE(ReadFile(dayFolder() + QStringLiteral("/kept.txt")), QByteArray("kept"));
    }

    void copiesReplaceSameNamedFilesAndKeepModificationTimes()
    {
        const DayAttachments attachments(m_data, day);
        QVERIFY(attachments.makeFolder());
        WriteFile(dayFolder() + QStringLiteral("/写真.jpg"), "old picture");
        WriteFile(dayFolder() + QStringLiteral("/other.txt"), "untouched");
        const QStringList files = {m_chosen + QStringLiteral("/写真.jpg"),
                                   m_chosen + QStringLiteral("/sub/memo"),
                                   m_chosen + QStringLiteral("/with space.txt")};
        for (const QString& file : files) {
            // Each source holds its own file name, so every copy can be matched to its source.
            WriteFile(file, FileNameOf(file).toUtf8());
            // A fixed modification time lets the copy's time be compared with the source's to the
            // nanosecond.
            SetModified(file, 1600000000);
        }

        // Only the last name part is used in the day's folder, so sub/memo arrives as memo; the
        // returned count is the number of files copied.
        QCOMPARE(attachments.copyIn(Natives(files)), 3);
        for (const QString& file : files) {
            const QString copy = dayFolder() + QLatin1Char('/') + FileNameOf(file);
            QCOMPARE(ReadFile(copy), FileNameOf(file).toUtf8());
            QCOMPARE(ModifiedNanoseconds(copy), ModifiedNanoseconds(file));
            QCOMPARE(ReadFile(file), FileNameOf(file).toUtf8()); // the source stays
        }
        QCOMPARE(ReadFile(dayFolder() + QStringLiteral("/other.txt")), QByteArray("untouched"));
        // Four entries: the three copies plus other.txt, since the copy of 写真.jpg replaced the old
        // file instead of adding another.
        QCOMPARE(attachments.count(), 4);
    }

    void theFirstFailedCopyStopsTheRest()
    {
        const DayAttachments attachments(m_data, day);
        QVERIFY(attachments.makeFolder());
        WriteFile(m_chosen + QStringLiteral("/first.txt"), "1");
        WriteFile(m_chosen + QStringLiteral("/third.txt"), "3");
        // The second was chosen and then removed before the copy.
        const QStringList files = {m_chosen + QStringLiteral("/first.txt"),
                                   m_chosen + QStringLiteral("/gone.txt"),
                                   m_chosen + QStringLiteral("/third.txt")};

        // The count stops at 1: first.txt is copied, gone.txt fails and third.txt is never tried.
        QCOMPARE(attachments.copyIn(Natives(files)), 1);
        QCOMPARE(ReadFile(dayFolder() + QStringLiteral("/first.txt")), QByteArray("1"));
        QVERIFY(!QFileInfo::exists(dayFolder() + QStringLiteral("/gone.txt")));
        QVERIFY(!QFileInfo::exists(dayFolder() + QStringLiteral("/third.txt")));
    }

    void aSameNamedSubFolderIsNotReplaced()
    {
        const DayAttachments attachments(m_data, day);
        QVERIFY(QDir().mkpath(dayFolder() + QStringLiteral("/notes/inner")));
        WriteFile(m_chosen + QStringLiteral("/notes"), "a file");

        // A file does not replace a same-named folder with contents; nothing is copied and 0 is
        // returned.
        QCOMPARE(attachments.copyIn({Native(m_chosen + QStringLiteral("/notes"))}), 0);
        QVERIFY(QFileInfo(dayFolder() + QStringLiteral("/notes/inner")).isDir());
    }

    void aChosenLinkIsCopiedAsTheFileItNames()
    {
        const DayAttachments attachments(m_data, day);
        QVERIFY(attachments.makeFolder());
        WriteFile(m_chosen + QStringLiteral("/real.txt"), "content");
        // The link's target is relative, so it resolves against the chosen folder.
        QVERIFY(QFile::link(QStringLiteral("real.txt"), m_chosen + QStringLiteral("/link.txt")));

        QCOMPARE(attachments.copyIn({Native(m_chosen + QStringLiteral("/link.txt"))}), 1);
        const QFileInfo copy(dayFolder() + QStringLiteral("/link.txt"));
        // The copy is a regular file holding the target's content, not a second link.
        QVERIFY(!copy.isSymLink());
        QCOMPARE(ReadFile(copy.filePath()), QByteArray("content"));
    }

    void attachedDaysOfARange()
    {
        // Writes "x" at a path relative to the data folder.
        const auto file = [this](const QString& relative) {
            WriteFile(m_data + QLatin1Char('/') + relative, "x");
        };
        file(QStringLiteral("2024_03_01/first.jpg"));                   // first day of the range
        file(QStringLiteral("2024_03_05/sub/deep.jpg"));                // a sub-folder counts
        file(QStringLiteral("2024_04_13/last.jpg"));                    // last day of the range
        file(QStringLiteral("2024_02_29/before.jpg"));                  // before the range
        file(QStringLiteral("2024_04_14/after.jpg"));                   // after the range
        file(QStringLiteral("2024_03_10/.hidden"));                     // only hidden entries
        QVERIFY(QDir().mkpath(m_data + QStringLiteral("/2024_03_11"))); // empty
        file(QStringLiteral("2024_3_12_x/odd.jpg"));                    // not the day's own name
        file(QStringLiteral("2024-03-13/odd.jpg"));
        file(QStringLiteral("2024_03_32/odd.jpg")); // no such day
        file(QStringLiteral("2024_03_14"));         // a file, not a folder
        file(QStringLiteral("Velquist.db3"));

        // The range includes both its first and last day; of all the folders made above, only
        // three qualify.
        const QSet<QDate> days = ListAttachedDays(m_data, QDate(2024, 3, 1), QDate(2024, 4, 13));
        QCOMPARE(days, (QSet<QDate>{QDate(2024, 3, 1), QDate(2024, 3, 5), QDate(2024, 4, 13)}));
        // Looking is not tidying: the empty folder is still there.
        QVERIFY(QFileInfo(m_data + QStringLiteral("/2024_03_11")).isDir());
    }

    void attachedDaysOfAMissingFolderAreNone()
    {
        // A data folder that does not exist gives an empty set rather than an error.
        QVERIFY(ListAttachedDays(m_data + QStringLiteral("/missing"), QDate(2024, 3, 1),
                                 QDate(2024, 4, 13))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(DayAttachmentsTest)
#include "tst_day_attachments.moc"
