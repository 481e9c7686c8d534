/*
 * Checks the two binary files the search keeps between runs, the search state and the phrase
 * history, through SaveSearchState/LoadSearchState and SavePhraseHistory/LoadPhraseHistory, along
 * with IsNumericText. Strings are stored as records that start with the fffeff mark and a length
 * in one of three widths, followed by UTF-16 text low byte first. The history starts with a count.
 * Loading never reports an error: a missing, short or malformed file gives the start values or no
 * phrases. init deletes both files, so each test starts without them. A size limit makes saves
 * fail, to show that the old files stay in place.
 */
#include "store/Diary.h"
#include "store/DiaryPhraseHistory.h"
#include "store/NumericText.h"
#include "store/PhraseHistoryFile.h"
#include "store/SearchStateFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the hex texts
// only group the bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The start values, as written: 28 bytes of zeros, "100", order 0, checks 1 1 0 0 0.
const char* const startStateHex = "00000000 00000000 00000000 00000000 00000000 00000000 00000000"
                                  "fffeff03 31003000 3000"
                                  "00000000 01000000 01000000 00000000 00000000 00000000";

// True only when the whole array was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty when the file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SearchStateFilesTest : public QObject
{
    Q_OBJECT
private:
    // One directory serves the whole object. init deletes both files, so no test sees another's
    // output.
    QTemporaryDir m_dir;
    QString m_state;
    QString m_history;
    // Declared after m_dir, so the directory exists when this is built. The history calls find
    // arCombo1.sr through it.
    const Diary m_diary{DataFolder::at(m_dir.path())};

private slots:
    void init()
    {
        m_state = m_dir.filePath(QStringLiteral("searchCheck.sr"));
        m_history = m_dir.filePath(QStringLiteral("arCombo1.sr"));
        QFile::remove(m_state);
        QFile::remove(m_history);
    }

    // The rows mark the limits of the three length forms: up to 254 in one byte, 255 to 65533 in
    // 16 bits after an ff byte, and from 65534 on in 32 bits after ff ffff.
    void stringRecordLengthForms_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("empty") << 0 << hex("fffeff00");
        QTest::newRow("254: one byte") << 254 << hex("fffefffe");
        QTest::newRow("255: 16 bits") << 255 << hex("fffeffffff00");
        QTest::newRow("300: 16 bits") << 300 << hex("fffeffff2c01");
        QTest::newRow("65533: 16 bits") << 65533 << hex("fffefffffdff");
        QTest::newRow("65534: 32 bits") << 65534 << hex("fffeffffffff feff0000");
        QTest::newRow("70000: 32 bits") << 70000 << hex("fffeffffffff 70110100");
    }
    // Through the history file: count 1, then the phrase's record.
    void stringRecordLengthForms()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, head);
        // 旅 is one UTF-16 unit, so the text takes exactly 2 * length bytes.
        const QString phrase(length, QChar(u'旅'));
        const QByteArray bytes = EncodePhraseHistory({phrase});
        QCOMPARE(bytes.left(2 + head.size()), hex("0100") + head);
        // For 300: 2 count bytes + 6 head bytes + 600 text bytes = 608.
        QCOMPARE(bytes.size(), 2 + head.size() + 2 * length);
        if (length > 0)
            QCOMPARE(bytes.right(2), hex("c565")); // 旅 U+65C5, low byte first
        QCOMPARE(DecodePhraseHistory(bytes), QStringList{phrase});
    }

    void stateFileBytesAndRoundTrip()
    {
        // The default state writes exactly the start bytes, 62 in all: 28 for the modes and
        // selections, 10 for the hit limit record, and 24 for the order and checks.
        QVERIFY(SaveSearchState(m_state, SearchState()));
        QCOMPARE(readFile(m_state), hex(startStateHex));
        QCOMPARE(readFile(m_state).size(), 62);

        SearchState state;
        state.wordMode = WordMode::AnyWordWithFiles;
        state.dateMode = DateMode::DaysWithFiles;
        // -1 and 31 are kept as written; selections are signed 32-bit values and are not
        // range-checked.
        state.selections = {2, 12, 0, -1, 31};
        state.hitLimit = s(u"0050.5");
        // The limit is stored as text, so 0050.5 survives without being normalised.
        state.order = 1;
        state.fieldChecks = {0, 1, 1, 0, 1};
        QVERIFY(SaveSearchState(m_state, state));
        // The two modes lead the file as 32-bit values: 3 for AnyWordWithFiles, then 1 for
        // DaysWithFiles.
        QCOMPARE(readFile(m_state).left(8), hex("03000000 01000000"));
        // The selections start at byte 8, so the fourth one, -1, takes bytes 20 to 23.
        QCOMPARE(readFile(m_state).mid(20, 4), hex("ffffffff"));
        QCOMPARE(LoadSearchState(m_state), state);
    }

    void valuesAreTakenAsRead()
    {
        // Word mode 7 has no radio button, yet loading keeps it as read.
        QByteArray bytes = hex(startStateHex);
        bytes.replace(0, 4, hex("07000000"));
        bytes.append(hex("deadbeef")); // bytes after the last field are not looked at
        QVERIFY(writeFile(m_state, bytes));
        QCOMPARE(static_cast<int>(LoadSearchState(m_state).wordMode), 7);
    }

    // Each row cuts or breaks the file in a different field. The good bytes carry word mode 2, so
    // any state read from them would differ from the start values.
    void unusableStateFileGivesStartValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = hex(startStateHex);
        QByteArray changed = good;
        changed.replace(0, 4, hex("02000000")); // proves a good file is not read as start values
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ends in the modes") << changed.left(6);
        QTest::newRow("ends in the hit limit") << changed.left(35);
        QTest::newRow("ends one byte before the last check") << changed.left(61);
        // The hit limit's length byte appears without the mark in front of it.
        QTest::newRow("no string mark") << changed.left(28) + hex("03310030003000") + good.mid(38);
        // The 32-bit length form, with a length running far past the end of the file.
        QTest::newRow("length beyond the end") << changed.left(28) + hex("fffeffffffffffffff7f");
        QTest::newRow("garbage") << QByteArray(200, '\xff');
    }
    // Loading is all or nothing: any unusable file gives exactly SearchState().
    void unusableStateFileGivesStartValues()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFile(m_state, bytes));
        QCOMPARE(LoadSearchState(m_state), SearchState());
    }

    void missingStateFileGivesStartValues()
    {
        const SearchState start = LoadSearchState(m_state);
        QCOMPARE(start, SearchState());
        QCOMPARE(start.hitLimit, s(u"100"));
        QCOMPARE(start.fieldChecks, (FieldChecks{1, 1, 0, 0, 0}));
    }

    // A single phrase: the count 1, then abc as a marked record with a one-byte length.
    void historyFileBytes()
    {
        QVERIFY(SavePhraseHistory(m_diary, s(u"abc"), {}));
        QCOMPARE(readFile(m_history), hex("0100 fffeff03 61006200 6300"));
        QCOMPARE(LoadPhraseHistory(m_diary), QStringList{s(u"abc")});
    }

    void historyKeepsNewestFirstWithoutRepeat()
    {
        for (const char16_t* phrase : {u"a", u"b", u"a"})
            QVERIFY(
                SavePhraseHistory(m_diary, QString::fromUtf16(phrase), LoadPhraseHistory(m_diary)));
        QCOMPARE(LoadPhraseHistory(m_diary), (QStringList{s(u"a"), s(u"b")}));

        // Case matters; an empty phrase writes nothing.
        QVERIFY(SavePhraseHistory(m_diary, s(u"A"), LoadPhraseHistory(m_diary)));
        // An empty phrase with an empty list leaves the file as it is instead of emptying it.
        QVERIFY(SavePhraseHistory(m_diary, QString(), {}));
        QCOMPARE(LoadPhraseHistory(m_diary), (QStringList{s(u"A"), s(u"a"), s(u"b")}));
    }

    // Thirty saves leave the 26 newest phrases, newest first.
    void historyKeepsThe26Newest()
    {
        QStringList expected;
        for (int i = 1; i <= 30; ++i) {
            const QString phrase = s(u"旅行 ") + QString::number(i);
            QVERIFY(SavePhraseHistory(m_diary, phrase, LoadPhraseHistory(m_diary)));
            expected.prepend(phrase);
        }
        QCOMPARE(LoadPhraseHistory(m_diary), expected.first(26));

        // Searching one of them again moves it to the front and keeps 26.
        const QStringList before = LoadPhraseHistory(m_diary);
        // 25 is the phrase plus 24 others: only the first 25 of before are carried over, and the
        // repeat among them is dropped.
        QVERIFY(SavePhraseHistory(m_diary, before[10], before));
        const QStringList after = LoadPhraseHistory(m_diary);
        QCOMPARE(after.size(), 25);
        QCOMPARE(after.first(), before[10]);
        // Only the first 25 shown phrases are carried over, so the oldest one drops out.
        QVERIFY(SavePhraseHistory(m_diary, s(u"new"), before));
        // A new phrase repeats nothing, so 1 + 25 = 26 remain, and the oldest phrase of before
        // falls out.
        QCOMPARE(LoadPhraseHistory(m_diary), QStringList{s(u"new")} + before.first(25));
    }

    void longPhrasesRoundTrip()
    {
        const QStringList phrases{QString(300, QChar(u'温')), s(u"短い"),
                                  QString(255, QChar(u'x'))};
        QVERIFY(SavePhraseHistory(m_diary, phrases[0], phrases.mid(1)));
        // The first record, 300 units long, takes the 16-bit form; 255 would too, while the short
        // phrase between keeps the one-byte form.
        QCOMPARE(readFile(m_history).mid(2, 6), hex("fffeffff2c01"));
        QCOMPARE(LoadPhraseHistory(m_diary), phrases);
    }

    // Every row breaks the history somewhere. A whole phrase read before the break is not kept
    // either.
    void unusableHistoryFileGivesNoPhrases_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray two = EncodePhraseHistory({s(u"abc"), s(u"de")});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << hex("01");
        QTest::newRow("ends inside the second phrase") << two.left(two.size() - 1);
        QTest::newRow("count beyond the phrases") << hex("0300") + two.mid(2);
        QTest::newRow("32-bit count beyond the end") << hex("ffff ffffffff fffeff00");
        QTest::newRow("32-bit length beyond the end") << hex("0100 fffeffffffff fffffffe 6100");
        QTest::newRow("64-bit length beyond the end")
            << hex("0100 fffeffffffff ffffffff ffffffffffffffff 6100");
        // A record without the mark is refused, even when its bytes would spell out text.
        QTest::newRow("narrow string") << hex("0100 03616263");
        QTest::newRow("garbage") << QByteArray(64, '\x5a');
    }
    void unusableHistoryFileGivesNoPhrases()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFile(m_history, bytes));
        QCOMPARE(LoadPhraseHistory(m_diary), QStringList());
    }

    // A count of ffff is followed by a 32-bit count, here 2, for a one-letter record and an empty
    // one.
    void historyReadsTheLongCountForm()
    {
        QCOMPARE(DecodePhraseHistory(hex("ffff 02000000 fffeff0161 00 fffeff00")),
                 (QStringList{s(u"a"), QString()}));
        QCOMPARE(LoadPhraseHistory(m_diary), QStringList()); // no file
    }

    // Both saves fail under the size limit and leave the earlier files byte for byte.
    void failedWriteKeepsTheOldFile()
    {
        QVERIFY(SaveSearchState(m_state, SearchState()));
        QVERIFY(SavePhraseHistory(m_diary, s(u"旅"), {}));
        const QByteArray oldHistory = readFile(m_history);
        SearchState changed;
        changed.hitLimit = s(u"250");
        QString stateError;
        QString historyError;
        bool stateSaved = true;
        bool historySaved = true;
        {
            // The limit lasts only for this block, so the files are read back without it.
            const FileSizeLimit fullDisk(4);
            stateSaved = SaveSearchState(m_state, changed, &stateError);
            historySaved = SavePhraseHistory(m_diary, s(u"海"), {s(u"旅")}, &historyError);
        }
        QVERIFY(!stateSaved);
        QVERIFY(!stateError.isEmpty());
        QVERIFY(!historySaved);
        QVERIFY(!historyError.isEmpty());
        QCOMPARE(readFile(m_state), hex(startStateHex));
        QCOMPARE(readFile(m_history), oldHistory);
        // No file matching *.sr.* is left beside the targets after the failed saves.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.sr.*")}),
                 QStringList()); // no temporaries
    }

    // Accepted are digits with an optional leading minus and at most one dot, even a lone - or a
    // lone dot. Refused are the empty text, a plus sign, spaces, an inner minus, letters, two dots
    // and full-width digits.
    void numericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        for (const char16_t* ok : {u"100", u"-5", u"1.5", u"-", u".", u".5", u"0050", u"50.5"})
            QTest::newRow(qPrintable(QString::fromUtf16(ok))) << QString::fromUtf16(ok) << true;
        for (const char16_t* bad :
             {u"", u"1.2.3", u"12a", u"1-2", u"abc", u" 50", u"+5", u"..", u"５０"})
            QTest::newRow(qPrintable(QStringLiteral("not ") + QString::fromUtf16(bad)))
                << QString::fromUtf16(bad) << false;
    }
    void numericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumericText(text), numeric);
    }
};

QTEST_GUILESS_MAIN(SearchStateFilesTest)
#include "tst_search_state_files.moc"
