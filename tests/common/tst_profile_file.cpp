/*
 * Checks the reader and writer of sectioned key=value settings files against files as the Windows
 * program leaves them and as this one writes them. Before each test, init deletes the file at
 * m_path. The test then lays down bytes with writeAll, drives a ProfileFile through getString,
 * getInt, writeString and writeInt, and compares the bytes on disk using readAll. The cases pin
 * down lookup that ignores letter case, trimming and unquoting of values, reading of CP932,
 * UTF-16LE and UTF-8, lines left byte for byte when not written to, and that a refused or failed
 * write leaves the file untouched and sets errorString.
 */
#include "common/DialogSettings.h"
#include "common/ProfileFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to empty
// bytes instead of stopping the test here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return only from this void helper, so a failed setup is recorded as a
// failure but the calling test goes on running.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The settings of a Windows user, as its profile functions write them: CR LF, CP932 bytes
// (ソ and 表 end in 0x5C, the byte of "\\"; ～ and － are Microsoft's mappings).
const QByteArray Cp932Settings = "; \x8B\x8C\x82\xA2\x90\xDD\x92\xE8\r\n"
                                 "[SETUP]\r\n"
                                 "year=2009\r\n"
                                 "app1=C:\\Users\\\x8E\x52\x93\x63\\Documents\\"
                                 "\x89\xC6\x8C\x76\x95\xEB.xlsx\r\n"
                                 "app2=D:\\\x93\xFA\x8B\x4C\r\n"
                                 "app3=D:\\\x83\x5C\x83\x74\x83\x67\\\x95\x5C.txt\r\n"
                                 "unknown=kept\r\n"
                                 "\r\n"
                                 "[FONT]\r\n"
                                 "face=\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9\r\n"
                                 "[PATH]\r\n"
                                 "backup=D:\\\x83\x6F\x83\x62\x83\x4E\x83\x41\x83\x62\x83\x76"
                                 "\x81\x60\x81\x7C\r\n";

// The same settings as text.
const QString WindowsSettings = QStringLiteral("; 旧い設定\r\n"
                                               "[SETUP]\r\n"
                                               "year=2009\r\n"
                                               "app1=C:\\Users\\山田\\Documents\\家計簿.xlsx\r\n"
                                               "app2=D:\\日記\r\n"
                                               "app3=D:\\ソフト\\表.txt\r\n"
                                               "unknown=kept\r\n"
                                               "\r\n"
                                               "[FONT]\r\n"
                                               "face=ＭＳ 明朝\r\n"
                                               "[PATH]\r\n"
                                               "backup=D:\\バックアップ～－\r\n");

// `text` (in its own line ends) with app2 changed and the section BODY added.
QString edited(QString text)
{
    // Any CR LF in the text makes the added section use CR LF too, so the expected bytes match a
    // writer that follows the file's own line ends.
    const QString end =
        text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    text.replace(QStringLiteral("app2=D:\\日記"), QStringLiteral("app2=/home/u/日記"));
    // The new section comes after the last line and its line end, where a writer appends a section
    // the file does not have yet.
    return text + QStringLiteral("[BODY]") + end + QStringLiteral("body_width=1100") + end;
}

// The little-endian byte order mark comes first, then the text with no further mark, as a UTF-16LE
// settings file is expected to look.
QByteArray utf16WithMark(const QString& text)
{
    return "\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
}

} // namespace

// All tests share one temporary folder and one file name; deleting the file in init keeps any test
// from seeing a file left by another test or data row.
class ProfileFileTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Velquist.ini"));
        // On the first run there is no file, and the failed removal is simply ignored.
        QFile::remove(m_path);
    }

    void missingFileAndKeyGiveDefaults()
    {
        ProfileFile profile(m_path);
        // With no default given, a missing file reads as an empty string.
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("year")), QString());
        QCOMPARE(profile.getString(QStringLiteral("FONT"), QStringLiteral("face"),
                                   QStringLiteral("ＭＳ Ｐゴシック")),
                 QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(profile.getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300), 300);
        // The file now exists but has no BODY section and no word key, and both reads must still
        // give the caller's default.
        writeAll(m_path, "[SETUP]\nyear=2020\n");
        QCOMPARE(profile.getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300), 300);
        QCOMPARE(profile.getInt(QStringLiteral("SETUP"), QStringLiteral("word"), 5), 5);
    }

    // Into a missing file, each section is appended when it is first written and each new key goes
    // under its own section, all with LF line ends. An empty value still writes "key=".
    void writesBuildSectionsInFirstWriteOrder()
    {
        ProfileFile profile(m_path);
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                    QStringLiteral("2020")));
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("word"), QString()));
        QVERIFY(profile.writeString(QStringLiteral("FONT"), QStringLiteral("face"),
                                    QStringLiteral("ＭＳ 明朝")));
        // writeInt stores the number as decimal text, as the expected bytes show.
        QVERIFY(profile.writeInt(QStringLiteral("FONT"), QStringLiteral("color"), 13163720));
        // A new key of an earlier section goes to that section's end, not the file's.
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("schedule_on"),
                                    QStringLiteral("1-0")));
        QCOMPARE(readAll(m_path), QByteArray("[SETUP]\nyear=2020\nword=\nschedule_on=1-0\n"
                                             "[FONT]\nface=ＭＳ 明朝\ncolor=13163720\n"));
    }

    // Section and key match in any letter case. A replaced line keeps the file's own spelling of
    // the key. A new key goes right after the section's last key, before the blank line that
    // precedes the next section, and the comment line stays.
    void replacesInPlaceWithoutRegardToCase()
    {
        writeAll(m_path, "; kept\n[Setup]\nYear=1999\napp1=x\n\n[FONT]\nsize=11\n");
        ProfileFile profile(m_path);
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("YEAR")),
                 QStringLiteral("1999"));
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                    QStringLiteral("2001")));
        QVERIFY(profile.writeString(QStringLiteral("setup"), QStringLiteral("app2"),
                                    QStringLiteral("y")));
        QCOMPARE(readAll(m_path),
                 QByteArray("; kept\n[Setup]\nYear=2001\napp1=x\napp2=y\n\n[FONT]\nsize=11\n"));
    }

    void readingStripsBlanksAndOnePairOfQuotes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks") << QByteArray("key =  a b  ") << QStringLiteral("a b");
        QTest::newRow("double quotes") << QByteArray("key=\" a \"") << QStringLiteral(" a ");
        QTest::newRow("single quotes") << QByteArray("key='x'") << QStringLiteral("x");
        // Only the outermost matching pair is removed, so ""x"" reads as "x" with its inner
        // quotes.
        QTest::newRow("one pair only") << QByteArray("key=\"\"x\"\"") << QStringLiteral("\"x\"");
        QTest::newRow("unmatched quote stays") << QByteArray("key=\"x") << QStringLiteral("\"x");
        // A present key with nothing after "=" reads as empty, not as the default passed in.
        QTest::newRow("empty value") << QByteArray("key=") << QString();
        // The CR left before the LF is dropped like any trailing blank.
        QTest::newRow("crlf line") << QByteArray("key=v\r") << QStringLiteral("v");
        QTest::newRow("equals in value") << QByteArray("key=a=b") << QStringLiteral("a=b");
    }
    void readingStripsBlanksAndOnePairOfQuotes()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        // The header ends in CR LF and the key line in LF, so one file with mixed line ends must
        // still read.
        writeAll(m_path, "[S]\r\n" + line + "\n");
        QCOMPARE(ProfileFile(m_path).getString(QStringLiteral("S"), QStringLiteral("key"),
                                               QStringLiteral("default")),
                 value);
    }

    // Only the leading digits count. A present value with no digits reads as 0, not as the default
    // of 300, because only a missing key gives the default.
    void integersReadFromLeadingDigits_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QByteArray("1200") << 1200;
        QTest::newRow("digits then letters") << QByteArray("12px") << 12;
        QTest::newRow("letters only") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        // The quotes are stripped before the digits are read.
        QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    }
    void integersReadFromLeadingDigits()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, value);
        writeAll(m_path, "[BODY]\nbody_width=" + stored + "\n");
        QCOMPARE(
            ProfileFile(m_path).getInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 300),
            value);
    }

    // The 5000-character write succeeds, and reading gives back only the first 4095 characters.
    void longValuesAreCutOnRead()
    {
        ProfileFile profile(m_path);
        QVERIFY(profile.writeString(QStringLiteral("PATH"), QStringLiteral("backup"),
                                    QString(5000, u'x')));
        QCOMPARE(profile.getString(QStringLiteral("PATH"), QStringLiteral("backup")).size(), 4095);
    }

    // Unless the UTF-8 mark is skipped, the first header would not read as [SETUP] and year would
    // be missing.
    void byteOrderMarkIsIgnored()
    {
        writeAll(m_path, "\xEF\xBB\xBF[SETUP]\nyear=2020\n");
        QCOMPARE(ProfileFile(m_path).getString(QStringLiteral("SETUP"), QStringLiteral("year")),
                 QStringLiteral("2020"));
    }

    // All four forms must read as the same text: CP932 without a mark, UTF-16LE and UTF-8 with a
    // mark, and UTF-8 without one.
    void windowsFilesReadExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CP932") << Cp932Settings;
        QTest::newRow("UTF-16LE with mark") << utf16WithMark(WindowsSettings);
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + WindowsSettings.toUtf8();
        QTest::newRow("UTF-8") << WindowsSettings.toUtf8();
    }
    void windowsFilesReadExactly()
    {
        QFETCH(QByteArray, bytes);
        writeAll(m_path, bytes);
        const ProfileFile profile(m_path);
        // The key comes in as a UTF-16 literal so that non-ASCII names could be passed, though all
        // the names used here are ASCII.
        const auto setup = [&](const char16_t* key) {
            return profile.getString(QStringLiteral("SETUP"), QString::fromUtf16(key));
        };
        QCOMPARE(setup(u"year"), QStringLiteral("2009"));
        QCOMPARE(setup(u"app1"), QStringLiteral("C:\\Users\\山田\\Documents\\家計簿.xlsx"));
        QCOMPARE(setup(u"app2"), QStringLiteral("D:\\日記"));
        QCOMPARE(setup(u"app3"), QStringLiteral("D:\\ソフト\\表.txt"));
        QCOMPARE(profile.getString(QStringLiteral("FONT"), QStringLiteral("face")),
                 QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(profile.getString(QStringLiteral("PATH"), QStringLiteral("backup")),
                 QStringLiteral("D:\\バックアップ～－"));
    }

    // app2 changed and a new section added, in each form the file may come in: every other
    // line stays byte for byte, in the file's encoding and line ends.
    void savesInTheFormItWasRead_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QByteArray cp932 = Cp932Settings;
        // The expected CP932 file differs only in the app2 line, whose new value reuses the bytes
        // the old value ended with, so the value is written in the file's own encoding.
        cp932.replace("app2=D:\\\x93\xFA\x8B\x4C\r\n", "app2=/home/u/\x93\xFA\x8B\x4C\r\n");
        QTest::newRow("CP932 with CR LF")
            << Cp932Settings << cp932 + "[BODY]\r\nbody_width=1100\r\n";
        // A UTF-16LE file is written back as UTF-16LE with its mark, its comment and CP932-era
        // characters unchanged as text.
        QTest::newRow("UTF-16LE with mark")
            << utf16WithMark(WindowsSettings) << utf16WithMark(edited(WindowsSettings));
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + WindowsSettings.toUtf8()
                                         << "\xEF\xBB\xBF" + edited(WindowsSettings).toUtf8();
        QString unix = WindowsSettings;
        unix.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A file with LF line ends gets LF on the new lines as well.
        QTest::newRow("UTF-8 with LF") << unix.toUtf8() << edited(unix).toUtf8();
        // How the Windows version starts its file: nothing but ASCII yet, so CP932 it is.
        QTest::newRow("ASCII with CR LF")
            << QByteArray("[SETUP]\r\nyear=2009\r\n")
            << QByteArray("[SETUP]\r\nyear=2009\r\napp2=/home/u/\x93\xFA\x8B\x4C\r\n"
                          "[BODY]\r\nbody_width=1100\r\n");
        // ASCII with LF line ends is taken as UTF-8, unlike the CR LF row above, which is taken as
        // CP932. A last line without a line end gets an LF before the new key, and the file still
        // ends without one.
        QTest::newRow("no line end at the end")
            << QByteArray("[SETUP]\nyear=2009")
            << QByteArray("[SETUP]\nyear=2009\napp2=/home/u/日記\n[BODY]\nbody_width=1100");
    }
    void savesInTheFormItWasRead()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeAll(m_path, before);
        ProfileFile profile(m_path);
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("app2"),
                                    QStringLiteral("/home/u/日記")));
        // body_width goes into a section the file lacks, so each row also checks how a new section
        // is appended.
        QVERIFY(profile.writeInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 1100));
        QCOMPARE(readAll(m_path), after);
    }

    // A value that CP932 cannot hold makes the writer turn the whole file into UTF-16LE with a
    // mark. The CR LF line ends stay, and every other line keeps its text once converted from
    // CP932.
    void valueBeyondCp932TurnsTheFileToUtf16()
    {
        writeAll(m_path, Cp932Settings);
        ProfileFile profile(m_path);
        // The wave dash a Linux input method types has no CP932 form; nor has the emoji.
        const QString folder = QStringLiteral("/home/u/日記〜🍣");
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("app2"), folder));
        QString expected = WindowsSettings;
        expected.replace(QStringLiteral("app2=D:\\日記"), QStringLiteral("app2=") + folder);
        QCOMPARE(readAll(m_path), utf16WithMark(expected));
        // The same object then reads the converted file, both the new value and the converted
        // lines.
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("app2")), folder);
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("app3")),
                 QStringLiteral("D:\\ソフト\\表.txt"));
        QCOMPARE(profile.getString(QStringLiteral("PATH"), QStringLiteral("backup")),
                 QStringLiteral("D:\\バックアップ～－"));
    }

    // When the stored value, once trimmed and unquoted, already equals the new one, the line is
    // left as it is. Its blanks, quotes, the key's letter case and its CP932 bytes all survive,
    // and the file bytes stay identical.
    void storingTheSameValueLeavesTheLineAsItWas()
    {
        const QByteArray before = "[SETUP]\r\nyear = \"2009\" \r\napp2=D:\\\x93\xFA\x8B\x4C\r\n";
        writeAll(m_path, before);
        ProfileFile profile(m_path);
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                    QStringLiteral("2009")));
        QVERIFY(profile.writeString(QStringLiteral("setup"), QStringLiteral("APP2"),
                                    QStringLiteral("D:\\日記")));
        QCOMPARE(readAll(m_path), before);
    }

    void linesInNoKnownEncodingKeepTheirBytes()
    {
        // A UTF-8 file edited by hand: one CP932 line, one line that is neither. Lines not
        // written to keep their bytes, whatever they are.
        writeAll(m_path, "[SETUP]\nyear=2009\napp1=D:\\\x93\xFA\x8B\x4C\napp2=\x85\x40\xFF\n"
                         "[FONT]\nface=ＭＳ 明朝\n");
        // Each line is decoded on its own, so a CP932 line inside a UTF-8 file still reads as
        // text.
        ProfileFile profile(m_path);
        QCOMPARE(profile.getString(QStringLiteral("SETUP"), QStringLiteral("app1")),
                 QStringLiteral("D:\\日記"));
        QCOMPARE(profile.getString(QStringLiteral("FONT"), QStringLiteral("face")),
                 QStringLiteral("ＭＳ 明朝"));
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                    QStringLiteral("2010")));
        // Writing year leaves every other line's bytes as they were, the undecodable app2 line
        // included, and the new line goes out as UTF-8.
        QCOMPARE(readAll(m_path), QByteArray("[SETUP]\nyear=2010\napp1=D:\\\x93\xFA\x8B\x4C\n"
                                             "app2=\x85\x40\xFF\n[FONT]\nface=ＭＳ 明朝\n"));
        // Once replaced, the line is the new text.
        QVERIFY(profile.writeString(QStringLiteral("SETUP"), QStringLiteral("app2"),
                                    QStringLiteral("x")));
        // Only the replaced line is checked here, because the rest of the file was checked above.
        QVERIFY(readAll(m_path).contains("\napp2=x\n"));
    }

    void valuesWithLineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line feed") << QStringLiteral("/home/u/a\n[FONT]");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb=c");
        QTest::newRow("carriage return") << QStringLiteral("a\rb");
    }
    // A value holding CR or LF could end its line and start a new key or section. writeString
    // refuses it, sets errorString and leaves the file untouched.
    void valuesWithLineBreaksAreRefused()
    {
        QFETCH(QString, value);
        const QByteArray before = "[SETUP]\nyear=2020\n[PATH]\nbackup=/old\n";
        writeAll(m_path, before);
        ProfileFile profile(m_path);
        QVERIFY(!profile.writeString(QStringLiteral("PATH"), QStringLiteral("backup"), value));
        QVERIFY(!profile.errorString().isEmpty());
        QCOMPARE(readAll(m_path), before);

        // The settings dialog's save writes nothing at all then, not the keys before it.
        DialogSettings values;
        // year differs from the file's 2020, so the unchanged bytes show that nothing was written
        // before the refusal.
        values.year = QStringLiteral("2021");
        values.launchers = QStringList{QString(), QString(), value};
        values.face = QStringLiteral("ＭＳ 明朝");
        values.size = QStringLiteral("11");
        QVERIFY(!WriteDialogSettings(profile, values));
        QVERIFY(!profile.errorString().isEmpty());
        QCOMPARE(readAll(m_path), before);
    }

    // The new file text is longer than 8 bytes, so under that limit the write cannot complete. The
    // old bytes must remain, and no file whose name starts with the settings file's name and a dot
    // may be left behind.
    void failedWriteIsReportedAndLeavesFileAlone()
    {
        writeAll(m_path, "[SETUP]\nyear=2020\n");
        ProfileFile profile(m_path);
        bool written = true;
        {
            // The inner block keeps the limit object alive only for the one write, so the checks
            // after it run without the limit.
            const FileSizeLimit fullDisk(8);
            written = profile.writeString(QStringLiteral("SETUP"), QStringLiteral("year"),
                                          QStringLiteral("2021"));
        }
        QVERIFY(!written);
        QVERIFY(!profile.errorString().isEmpty());
        QCOMPARE(readAll(m_path), QByteArray("[SETUP]\nyear=2020\n"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("Velquist.ini.*")}), QStringList());
    }

    void writeIntoMissingFolderFails()
    {
        // The folder "gone" is never created, so the file cannot be written; the write must fail
        // and report a reason.
        ProfileFile profile(m_dir.filePath(QStringLiteral("gone/Velquist.ini")));
        QVERIFY(!profile.writeInt(QStringLiteral("BODY"), QStringLiteral("body_width"), 900));
        QVERIFY(!profile.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProfileFileTest)
#include "tst_profile_file.moc"
