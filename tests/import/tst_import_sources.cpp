// Each other diary program's source, made by the program itself (fixtures/README.md), read in:
// every field of every day compared with the text the program was given.
#include "TestZip.h"
#include "files/Subfolders.h"
#include "import/AttachmentCopy.h"
#include "import/DiarySources.h"
#include "import/ImportedDiary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The readers take 8-bit file paths, so the fixture folder is encoded with QFile::encodeName
// before the name is added.
QByteArray fixture(const char* name)
{
    return QFile::encodeName(QStringLiteral(VELQUIST_IMPORT_FIXTURES "/")) + name;
}

// One wanted day; attachments holds only the names, in the order the day lists them.
struct Expected
{
    QDate date;
    QString title;
    QString diary;
    QString weather;
    QString free;
    QStringList attachments;
};

// The counts must match first, then each field is compared by index, so the days must come in the
// same order; a failed check leaves this helper at once, and the failure is recorded for the test
// that called it.
void compareDays(const QList<ImportedDay>& days, const QList<Expected>& expected)
{
    QCOMPARE(days.size(), expected.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        QCOMPARE(days[i].date, expected[i].date);
        QCOMPARE(days[i].title, expected[i].title);
        QCOMPARE(days[i].diary, expected[i].diary);
        QCOMPARE(days[i].weather, expected[i].weather);
        QCOMPARE(days[i].free, expected[i].free);
        // None of these sources fills feel, so it must be empty on every day.
        QVERIFY(days[i].feel.isEmpty());
        QStringList names;
        for (const ImportAttachment& attachment : days[i].attachments)
            names.append(attachment.name);
        QCOMPARE(names, expected[i].attachments);
    }
}

// Flattens places into their texts so that a whole list compares in one QCOMPARE; the lists below
// expect the path, an optional line number, then the reason.
QStringList reasons(const QList<ImportPlace>& places)
{
    QStringList texts;
    for (const ImportPlace& place : places)
        texts.append(place.text());
    return texts;
}

// An unreadable file gives an empty array instead of a failure.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first, so nested note paths can be written directly; each failed step
// leaves the helper and fails the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The photo names kept by the Day One reader; each is both the attachment's name and its file name
// under photos/.
const QString redPhoto = QStringLiteral("abba20977269aeb3be780a0c6bad2cbe.jpeg");
const QString bluePhoto = QStringLiteral("37765a979d2ef2185b9e6faf3c277346.png");

// Day One's fixture, whether read from its folder or its archive.
const QList<Expected> dayOneDays = {
    // 14:30 UTC is 23:30 in Tokyo; the photo's reference names the file it becomes.
    {QDate(2024, 1, 31),
     s(u"冬の旅"),
     s(u"# 冬の旅\r\n\r\n![](") + redPhoto +
         s(u")\r\n\r\n雪が降った! 気温は-2.5度。\r\n\tタブの行\r\n"),
     s(u"Snow -2.5℃"),
     s(u"旅行、冬"),
     {redPhoto}},
    // 20:15 UTC on the 31st is 05:15 on the 1st in Tokyo: joined with 21:00 of that day.
    {QDate(2024, 2, 1),
     s(u"朝の記録"),
     s(u"05:15\r\n朝の記録\r\n\r\n21:00\r\n夜の記録\r\n二つ目。"),
     s(u"Clear 1℃"),
     s(u"冬"),
     {bluePhoto}},
    // 03:00 UTC on 1 March is still 29 February in New York.
    {QDate(2024, 2, 29),
     s(u"Leap day in New York"),
     s(u"Leap day in New York"),
     QString(),
     QString(),
     {}},
};

} // namespace

// Reads each source through RecogniseDiarySource, then ReadDiarySource with the format found, and
// compares the days; m_dir is one temporary folder shared by every slot and removed with the test
// object.
class ImportSourcesTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void redNotebookDataFolder()
    {
        // The RedNotebook data folder holds one file per month; the days of all months come back
        // as a single list in date order.
        const QByteArray folder = fixture("rednotebook");
        QCOMPARE(RecogniseDiarySource(folder), ImportFormat::RedNotebook);
        const ImportedDiary diary = ReadDiarySource(folder, ImportFormat::RedNotebook);
        // A clean fixture gives neither unreadable places nor notes.
        QCOMPARE(reasons(diary.unreadable), QStringList());
        QCOMPARE(reasons(diary.notes), QStringList());
        compareDays(
            diary.days,
            {
                {QDate(2024, 1, 5),
                 s(u"新年の抱負"),
                 s(u"新年の抱負\r\n今年は毎日書く。\r\n\tタブの行\r\n\r\n\"引用\" と 'quote' と: "
                   u"コロン\r\n"),
                 QString(),
                 s(u"仕事：企画書、仕事：会議、散歩"),
                 {}},
                {QDate(2024, 1, 10),
                 s(u"一行目"),
                 s(u"一行目\r\n二行目\r\n\r\n四行目"),
                 QString(),
                 QString(),
                 {}},
                // Folded by the YAML writer across lines of the file; one line again here.
                {QDate(2024, 1, 15),
                 s(u"A long English line that goes on and on so that the YAML writer has to "
                   u"fold it across several lines of the month file."),
                 s(u"A long English line that goes on and on so that the YAML writer has to "
                   u"fold it across several lines of the month file.\r\n"
                   u"長い日本語の行は空白がないので折り返されないかもしれませんが、"
                   u"それでも十分に長い文章をここに書いておきます。とても長い。\r\n"
                   u"  two leading spaces and a trailing tab\t\r\n"),
                 QString(),
                 QString(),
                 {}},
                {QDate(2024, 1, 20), QString(), QString(), QString(), s(u"旅行"), {}},
                {QDate(2024, 1, 31),
                 s(u"見出し"),
                 s(u"# 見出し\r\n- list item\r\n=formula-like\r\n末尾の空白  \r\n#hashtag です"),
                 QString(),
                 QString(),
                 {}},
                {QDate(2024, 2, 29), s(u"うるう日"), s(u"うるう日"), QString(), QString(), {}},
            });
        // One month file alone is read the same way.
        const ImportedDiary month =
            ReadDiarySource(fixture("rednotebook/2024-02.txt"), ImportFormat::RedNotebook);
        // The February file read alone gives only the leap day.
        QCOMPARE(month.days.size(), 1);
        QCOMPARE(month.days[0].date, QDate(2024, 2, 29));
    }

    void lifeographDiary()
    {
        // The .diary file is given directly; this fixture yields two days.
        const QByteArray file = fixture("lifeograph/plain.diary");
        QCOMPARE(RecogniseDiarySource(file), ImportFormat::Lifeograph);
        const ImportedDiary diary = ReadDiarySource(file, ImportFormat::Lifeograph);
        QCOMPARE(reasons(diary.unreadable), QStringList());
        compareDays(diary.days,
                    {
                        {QDate(2026, 12, 10),
                         s(u"Tabs\tand = signs"),
                         s(u"Tabs\tand = signs\r\n- a list line\r\n最後の行"),
                         QString(),
                         QString(),
                         {}},
                        // Two entries of the day in Lifeograph's order; each starts with its name.
                        {QDate(2026, 12, 17),
                         s(u"公園の日"),
                         s(u"公園の日\r\n朝は晴れ、夜は雨。\r\n\r\nLine with <angle> & :walk: "
                           u"tag\r\n\r\n夜の記録\r\n二つ目のエントリー。"),
                         QString(),
                         QString(),
                         {}},
                    });
    }

    // Chapters, entries without a date and entries in the trash are no days of the diary.
    void lifeographEntriesOutsideTheDays()
    {
        // A hand-made diary with one entry of each kind; the line numbers in the notes are those
        // of each entry's E line: 10 for the chapter, 14 for the undated entry, 18 for the trashed
        // one.
        const QString path = m_dir.filePath(QStringLiteral("kinds.diary"));
        writeFile(path, "LIFEOGRAPHDB\nV 2000\nE n\nId1\n\n"
                        "ID2\nC ADefault\n\n"
                        "ID3\nE+__n_1062618112\nEp<章の名前\n\n" // a chapter on 2026-12-17
                        "ID4\nE F_P_3221227520\nEp<番号つき\n\n" // an entry without a date
                        "ID5\nE _T__1062618113\nEp<捨てた\n\n"   // in the trash
                        "ID6\nE ___n1062618114\nEp<残る\n");
        const ImportedDiary diary =
            ReadDiarySource(QFile::encodeName(path), ImportFormat::Lifeograph);
        // Only ID6 is a dated entry outside the trash, so one day remains.
        QCOMPARE(diary.days.size(), 1);
        QCOMPARE(diary.days[0].date, QDate(2026, 12, 17));
        QCOMPARE(diary.days[0].diary, s(u"残る"));
        // The notes are expected in the order chapter, trash, undated entry, which is not their
        // line order.
        QCOMPARE(reasons(diary.notes),
                 (QStringList{path + s(u":10: 章「章の名前」は日記の日ではないため取り込みません"),
                              path + s(u":18: ごみ箱のエントリー「捨てた」は取り込みません"),
                              path + s(u":14: 日付のないエントリー「番号つき」は取り込みません")}));
    }

    void almanahDiary()
    {
        const QByteArray file = fixture("almanah/diary.db");
        QCOMPARE(RecogniseDiarySource(file), ImportFormat::Almanah);
        // Almanah's folder may be given instead of the file.
        QCOMPARE(RecogniseDiarySource(fixture("almanah")), ImportFormat::Almanah);
        // The database bytes are kept so that reading it, from the file or from its folder, can be
        // checked to leave it unchanged.
        const QByteArray before = fileBytes(QFile::decodeName(file));
        for (const QByteArray& path : {file, fixture("almanah")}) {
            const ImportedDiary diary = ReadDiarySource(path, ImportFormat::Almanah);
            QCOMPARE(reasons(diary.unreadable), QStringList());
            compareDays(diary.days,
                        {
                            {QDate(2026, 12, 3),
                             s(u"Second day, plain ASCII"),
                             s(u"Second day, plain ASCII\r\n\r\nafter an empty line"),
                             QString(),
                             QString(),
                             {}},
                            // Bold dropped, its words kept; entities read.
                            {QDate(2026, 12, 17),
                             s(u"アルマナの日"),
                             s(u"アルマナの日\r\n今日は 太字 & <tag> の日。\r\n\ttabbed"),
                             QString(),
                             s(u"work、travel"),
                             {}},
                        });
        }
        QCOMPARE(fileBytes(QFile::decodeName(file)), before);
    }

    void dayOneFolderAndArchive()
    {
        // The zip is built from the fixture folder, so the folder, the archive and Journal.json
        // alone must give the same days and photos.
        const QByteArray folder = fixture("dayone");
        const QString zipPath = m_dir.filePath(QStringLiteral("Export.zip"));
        TestZip zip(zipPath);
        zip.addFolder(QFile::decodeName(folder));
        QVERIFY(zip.close());
        for (const QByteArray& path :
             {folder, QFile::encodeName(zipPath), fixture("dayone/Journal.json")}) {
            QCOMPARE(RecogniseDiarySource(path), ImportFormat::DayOne);
            const ImportedDiary diary = ReadDiarySource(path, ImportFormat::DayOne);
            QCOMPARE(reasons(diary.unreadable), QStringList());
            // One note, whose reason starts with "動画・音声・PDF（1 件）", counting one video, audio or
            // PDF item that is not imported.
            QCOMPARE(diary.notes.size(), 1);
            QVERIFY(diary.notes[0].reason.startsWith(s(u"動画・音声・PDF（1 件）")));
            compareDays(diary.days, dayOneDays);
            // 2024-02-29 is the last date even though that entry's UTC time falls in March.
            QCOMPARE(diary.firstDate(), QDate(2024, 1, 31));
            QCOMPARE(diary.lastDate(), QDate(2024, 2, 29));

            // The photos are copied into the day's folder as they are; never twice.
            const QString target = m_dir.filePath(QString::number(qHash(path)));
            QVERIFY(QDir().mkpath(target));
            for (const ImportedDay& day : diary.days) {
                for (const ImportAttachment& attachment : day.attachments) {
                    QCOMPARE(CopyImportAttachment(attachment, QFile::encodeName(target)).end,
                             AttachmentCopy::End::Copied);
                    QCOMPARE(fileBytes(target + u'/' + attachment.name),
                             fileBytes(QFile::decodeName(folder) + QStringLiteral("/photos/") +
                                       attachment.name));
                    // 0x0077 covers the read, write and execute bits of group and others, so the
                    // copy must be readable by its owner alone.
                    QCOMPARE(QFileInfo(target + u'/' + attachment.name).permissions() & 0x0077,
                             QFileDevice::Permissions());
                    // A second copy of the same attachment finds the file and copies nothing.
                    QCOMPARE(CopyImportAttachment(attachment, QFile::encodeName(target)).end,
                             AttachmentCopy::End::AlreadyThere);
                }
            }
            // Exactly the two photos are in the folder; Hidden makes any hidden file left behind
            // count too.
            QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 2);
        }
    }

    void dailyNotesFolder()
    {
        const QString notes = m_dir.filePath(QStringLiteral("notes"));
        writeFile(notes + QStringLiteral("/2024-01-31.md"), "# 一月最後\n本文\n");
        // Notes in nested folders such as 2024/ and 2024/02/ are found as well.
        writeFile(notes + QStringLiteral("/2024/2024_02_01.txt"), "二月一日");
        // シフトＪＩＳの日, as a Windows editor saves it.
        writeFile(notes + QStringLiteral("/2024/02/20240202.txt"),
                  "\x83\x56\x83\x74\x83\x67\x82\x69\x82\x68\x82\x72\x82\xcc\x93\xfa");
        // Three notes share 2024-02-03: the untimed one comes first with no heading and gives the
        // title, then 09:30 and 21:00 follow under their times.
        writeFile(notes + QStringLiteral("/2024-02-03 0930.md"), "朝");
        writeFile(notes + QStringLiteral("/2024-02-03 2100.md"), "夜");
        writeFile(notes + QStringLiteral("/2024-02-03.md"), "終日");
        // README.md is noted as not dated; the note in .obsidian and picture.png give no note and
        // no day.
        writeFile(notes + QStringLiteral("/README.md"), "説明");
        writeFile(notes + QStringLiteral("/.obsidian/2024-01-01.md"), "隠しフォルダ");
        writeFile(notes + QStringLiteral("/picture.png"), "png");
        const QByteArray path = QFile::encodeName(notes);
        QCOMPARE(RecogniseDiarySource(path), ImportFormat::DailyNotes);
        const ImportedDiary diary = ReadDiarySource(path, ImportFormat::DailyNotes);
        QCOMPARE(reasons(diary.unreadable), QStringList());
        // Two notes are expected, README.md first, then the Shift_JIS file.
        QCOMPARE(reasons(diary.notes),
                 (QStringList{notes + s(u"/README.md: 名前が日付ではないため取り込みません"),
                              notes + s(u"/2024/02/20240202.txt: UTF-8 ではないため、Shift_JIS"
                                        u"（CP932）として読みました")}));
        compareDays(
            diary.days,
            {
                {QDate(2024, 1, 31),
                 s(u"一月最後"),
                 s(u"# 一月最後\r\n本文\r\n"),
                 QString(),
                 QString(),
                 {}},
                {QDate(2024, 2, 1), s(u"二月一日"), s(u"二月一日"), QString(), QString(), {}},
                {QDate(2024, 2, 2),
                 s(u"シフトＪＩＳの日"),
                 s(u"シフトＪＩＳの日"),
                 QString(),
                 QString(),
                 {}},
                {QDate(2024, 2, 3),
                 s(u"終日"),
                 s(u"終日\r\n\r\n09:30\r\n朝\r\n\r\n21:00\r\n夜"),
                 QString(),
                 QString(),
                 {}},
            });
    }
};

QTEST_GUILESS_MAIN(ImportSourcesTest)
#include "tst_import_sources.moc"
