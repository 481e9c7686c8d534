/*
 * Checks the shared date, text, colour and path helpers against fixed expected values. Most checks
 * come in pairs of slots: a `_data` slot fills a table, and QTest runs the slot of the same name
 * without the suffix once per row, where QFETCH reads each column by its name and type. The
 * date-id tests also feed the attachment-folder test, which builds its input with MakeDateId. The
 * path-kind test is the only one that touches the file system, through a temporary folder.
 */
#include "common/AttachmentFolder.h"
#include "common/CharacterCount.h"
#include "common/ColorRef.h"
#include "common/Dates.h"
#include "common/PathKind.h"
#include "common/TextFields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SharedHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void dateIdRoundTrip_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("dateId");
        // Month and day are zero-padded to two digits, so May 7 becomes "05/07".
        QTest::newRow("padded") << QDate(2024, 5, 7) << QStringLiteral("2024/05/07");
        QTest::newRow("year end") << QDate(1999, 12, 31) << QStringLiteral("1999/12/31");
        QTest::newRow("leap day") << QDate(2020, 2, 29) << QStringLiteral("2020/02/29");
    }
    void dateIdRoundTrip()
    {
        QFETCH(QDate, date);
        QFETCH(QString, dateId);
        QCOMPARE(MakeDateId(date), dateId);
        // ParseDateId must undo MakeDateId exactly, so each row checks both directions.
        QCOMPARE(ParseDateId(dateId), date);
    }

    void dateIdTextOrderIsDateOrder()
    {
        // The ids are compared as plain strings, which works only because every field has a fixed
        // width: in "2024/09/30" < "2024/10/01" the month's first digits decide, '0' < '1'.
        QVERIFY(MakeDateId(QDate(2024, 9, 30)) < MakeDateId(QDate(2024, 10, 1)));
        // For 999 to sort before 1000 the year must be padded to four digits, giving "0999/01/01"
        // against "1000/01/01"; without the padding, '9' > '1' would reverse the order.
        QVERIFY(MakeDateId(QDate(999, 1, 1)) < MakeDateId(QDate(1000, 1, 1)));
    }

    void splitAtSlash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("date id") << QStringLiteral("2024/05/07")
                                 << QStringList{QStringLiteral("2024"), QStringLiteral("05"),
                                                QStringLiteral("07")};
        // An empty piece between two slashes is kept, but a trailing slash adds no empty last
        // piece, and an empty text yields an empty list rather than one empty piece.
        QTest::newRow("inner empty stays")
            << QStringLiteral("a//b")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("trailing slash adds nothing")
            << QStringLiteral("a/b/") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("empty gives none") << QString() << QStringList();
        QTest::newRow("no slash") << QStringLiteral("abc") << QStringList{QStringLiteral("abc")};
    }
    void splitAtSlash()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitAtSlash(text), pieces);
    }

    void splitInto_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        // SplitInto always returns exactly `count` parts. Missing parts come back empty, and the
        // last part keeps every remaining separator, so "a_b_c_d" split into 3 parts ends with
        // "c_d".
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("schedule_on") << QStringLiteral("1-0") << QChar(u'-') << 2
                                     << QStringList{QStringLiteral("1"), QStringLiteral("0")};
        QTest::newRow("missing second") << QStringLiteral("1") << QChar(u'-') << 2
                                        << QStringList{QStringLiteral("1"), QString()};
        QTest::newRow("last takes the rest")
            << QStringLiteral("a_b_c_d") << QChar(u'_') << 3
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c_d")};
        QTest::newRow("empty text")
            << QString() << QChar(u'/') << 3 << QStringList{QString(), QString(), QString()};
        QTest::newRow("separator first") << QStringLiteral("-5") << QChar(u'-') << 2
                                         << QStringList{QString(), QStringLiteral("5")};
    }
    void splitInto()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(int, count);
        QFETCH(QStringList, parts);
        QCOMPARE(SplitInto(text, separator, count), parts);
    }

    void weekdayNames()
    {
        // Index 0 is the first day of the week and 6 the last. 2026-12-16 is a Wednesday and
        // 2026-12-20 a Sunday, so WeekdayNameOf must give the same name as WeekdayName(0) for the
        // latter.
        QCOMPARE(WeekdayName(0), QStringLiteral("日"));
        QCOMPARE(WeekdayName(6), QStringLiteral("土"));
        QCOMPARE(WeekdayNameOf(QDate(2026, 12, 16)), QStringLiteral("水"));
        QCOMPARE(WeekdayNameOf(QDate(2026, 12, 20)), QStringLiteral("日"));
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Leading blanks and one sign are accepted, parsing stops at the first non-digit, and text
        // with no digits gives 0. Only ASCII digits count, and values beyond int's range clamp to
        // 2147483647 instead of wrapping.
        QTest::newRow("plain") << QStringLiteral("2024") << 2024;
        QTest::newRow("letters after") << QStringLiteral("2024abc") << 2024;
        QTest::newRow("blanks and sign") << QStringLiteral("  -12x") << -12;
        QTest::newRow("plus") << QStringLiteral("+7") << 7;
        QTest::newRow("letters only") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("full-width digits are no digits") << QStringLiteral("２０２４") << 0;
        QTest::newRow("huge clamps") << QStringLiteral("99999999999999") << 2147483647;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void startYear_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // With 2026 given as the current year, a text is accepted when its leading number lies
        // between 1000 and 2026. 999, 2027 and an empty text (leading number 0) are refused.
        QTest::newRow("2024 with letters") << QStringLiteral("2024abc") << true;
        QTest::newRow("this year") << QStringLiteral("2026") << true;
        QTest::newRow("next year") << QStringLiteral("2027") << false;
        QTest::newRow("999") << QStringLiteral("999") << false;
        QTest::newRow("1000") << QStringLiteral("1000") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void startYear()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(IsValidStartYear(text, 2026), accepted);
    }

    void colorRefLayout()
    {
        // Red sits in the lowest byte and blue in the third: 13163720 = 200 + 220 × 256 + 200 ×
        // 65536, which is red 200, green 220, blue 200.
        QCOMPARE(DefaultBodyColor, ColorRef(13163720));
        QCOMPARE(MakeColorRef(255, 0, 0), ColorRef(0x0000FF));
        QCOMPARE(MakeColorRef(0, 0, 255), ColorRef(0xFF0000));
        QCOMPARE(RedOf(DefaultBodyColor), 200);
        QCOMPARE(GreenOf(DefaultBodyColor), 220);
        QCOMPARE(BlueOf(DefaultBodyColor), 200);
    }

    void eraYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("text");
        // The era used is the one in force on 1 January of the year. So 2019 still counts as year
        // 31 of the earlier era and 1989 as year 64 of its era. 2020 is year 2 of the current era,
        // whose year 1 is 2019.
        QTest::newRow("2019 is Heisei on 1 January") << 2019 << QStringLiteral("平成31年");
        QTest::newRow("2026") << 2026 << QStringLiteral("令和8年");
        QTest::newRow("2020") << 2020 << QStringLiteral("令和2年");
        QTest::newRow("1989 is Showa on 1 January") << 1989 << QStringLiteral("昭和64年");
    }
    void eraYear()
    {
        QFETCH(int, year);
        QFETCH(QString, text);
        QCOMPARE(EraYearText(year), text);
    }

    void pathKind()
    {
        // A real file and folder are needed because GetPathKind looks at the file system: it gives
        // 1 for a file and 2 for a folder.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(GetPathKind(file), 1);
        QCOMPARE(GetPathKind(dir.path()), 2);
        // A trailing slash, a missing name, an empty path and a wildcard pattern all give 0. The
        // pattern is not expanded, even though a.txt matches it.
        QCOMPARE(GetPathKind(dir.path() + QLatin1Char('/')), 0);
        QCOMPARE(GetPathKind(dir.filePath(QStringLiteral("missing"))), 0);
        QCOMPARE(GetPathKind(QString()), 0);
        QCOMPARE(GetPathKind(dir.filePath(QStringLiteral("*.txt"))), 0);
    }

    void characterCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // Counts user-perceived characters. Combining marks, separately written voiced marks, flag
        // pairs, zero-width-joiner sequences and skin-tone modifiers each join the character
        // before them, and a surrogate pair is one character.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("kana and kanji") << QStringLiteral("今日は晴れ。") << 6;
        QTest::newRow("blanks count, ideographic too") << QStringLiteral("a b\u3000c") << 5;
        // Line breaks of every style are not counted, and neither are the separators U+2029 and
        // U+2028, so a text made only of breaks counts 0.
        QTest::newRow("CR LF, CR and LF are no characters")
            << QStringLiteral("一\r\n二\n三\r四\r\n") << 4;
        QTest::newRow("the editor's separators neither")
            << QStringLiteral("一\u2029二\u2028三") << 3;
        QTest::newRow("surrogate pair") << QStringLiteral("𠮷野家") << 3;
        QTest::newRow("combining mark") << QStringLiteral("e\u0301") << 1;
        QTest::newRow("voiced mark written apart") << QStringLiteral("か\u3099") << 1;
        QTest::newRow("flag") << QStringLiteral("🇯🇵") << 1;
        QTest::newRow("emoji family") << QStringLiteral("👨\u200d👩\u200d👧") << 1;
        QTest::newRow("skin tone") << QStringLiteral("👍🏽") << 1;
        QTest::newRow("only breaks") << QStringLiteral("\r\n\r\n") << 0;
    }
    void characterCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        // CountCharacters returns qsizetype, so the int column is widened first: QCOMPARE needs
        // both sides to have the same type.
        QCOMPARE(CountCharacters(text), qsizetype(count));
    }

    void attachmentFolderNameFromDateId()
    {
        // The folder name is the date id with its slashes turned into underscores, which matches
        // the date written with the yyyy_MM_dd pattern.
        const QDate date(2024, 3, 5);
        QCOMPARE(AttachmentFolderName(MakeDateId(date)),
                 date.toString(QStringLiteral("yyyy_MM_dd")));
        QCOMPARE(AttachmentFolderName(MakeDateId(date)), QStringLiteral("2024_03_05"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SharedHelpersTest)
#include "tst_shared_helpers.moc"
