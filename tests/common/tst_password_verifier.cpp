/*
 * Tests MakePasswordVerifier, which turns a password into an optional verifier string, and
 * PasswordMatches, which checks a typed password against such a string. initTestCase makes one
 * verifier at the program's own cost and only then lowers the cost with SetPasswordCost, so
 * m_atFullCost alone shows the real parameters and every later verifier is cheap. The other tests
 * check that the verifier is salted, that comparison is exact to the code unit, and that damaged
 * or foreign verifier strings match nothing.
 */
#include "common/PasswordVerifier.h"

#include <QTest>

class PasswordVerifierTest : public QObject
{
    Q_OBJECT
private:
    // Filled once in initTestCase before the cost is lowered, and only read afterwards; an empty
    // optional means making the verifier failed.
    std::optional<QString> m_atFullCost;

private slots:
    // One verifier at the cost the program uses; every other at the lowest, which tries the
    // same code paths in a fraction of the time.
    void initTestCase()
    {
        m_atFullCost = MakePasswordVerifier(QStringLiteral("日記2026"));
        // SetPasswordCost affects every later MakePasswordVerifier call, including those in the
        // data functions, so the full-cost verifier must be made before this line.
        SetPasswordCost(PasswordCost::Lowest);
    }

    void programUsesTheInteractiveLimits()
    {
        QVERIFY(m_atFullCost);
        // Argon2id with libsodium's interactive limits: 64 MiB, two passes, one lane.
        QVERIFY2(m_atFullCost->startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")),
                 qPrintable(*m_atFullCost));
        QVERIFY(PasswordMatches(*m_atFullCost, QStringLiteral("日記2026")));
        QVERIFY(!PasswordMatches(*m_atFullCost, QStringLiteral("日記2025")));
    }

    void verifierIsArgon2idAndSalted()
    {
        const std::optional<QString> first = MakePasswordVerifier(QStringLiteral("日記2026"));
        const std::optional<QString> second = MakePasswordVerifier(QStringLiteral("日記2026"));
        QVERIFY(first && second);
        QVERIFY2(first->startsWith(QStringLiteral("$argon2id$")), qPrintable(*first));
        // The plaintext must not appear in the stored string.
        QVERIFY(!first->contains(QStringLiteral("日記")));
        QVERIFY(*first != *second); // a fresh salt each time
        QVERIFY(PasswordMatches(*first, QStringLiteral("日記2026")));
        QVERIFY(PasswordMatches(*second, QStringLiteral("日記2026")));
    }

    // Every code unit counts, including those a UTF-8 conversion would fold or lose.
    void exactCodeUnits_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Three code units near the top of the 16-bit range, which a conversion could replace or
        // merge.
        const QString highUnits = QString(QChar(0xFFC5)) + QChar(0xFFFF) + QChar(0xFFFE);
        QTest::newRow("letter case")
            << QStringLiteral("Secret") << QStringLiteral("secret") << false;
        QTest::newRow("trailing blank")
            << QStringLiteral("Secret") << QStringLiteral("Secret ") << false;
        QTest::newRow("prefix") << QStringLiteral("Secret") << QStringLiteral("Secre") << false;
        QTest::newRow("empty typed") << QStringLiteral("Secret") << QString() << false;
        QTest::newRow("units near the top") << highUnits << highUnits << true;
        QTest::newRow("lone surrogates differ")
            << QString(QChar(0xD800)) << QString(QChar(0xDC00)) << false;
        QTest::newRow("254 units")
            << QString(254, QLatin1Char('a')) << QString(254, QLatin1Char('a')) << true;
        QTest::newRow("full width") << QStringLiteral("ＡＢＣ") << QStringLiteral("ABC") << false;
    }
    void exactCodeUnits()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        const std::optional<QString> verifier = MakePasswordVerifier(password);
        QVERIFY(verifier);
        QCOMPARE(PasswordMatches(*verifier, typed), matches);
    }

    // Whatever an edited settings file holds refuses the login and never crashes.
    void damagedVerifierMatchesNothing_data()
    {
        QTest::addColumn<QString>("verifier");
        // The row data are built after initTestCase has run, so this verifier already uses the
        // lowest cost.
        const QString good = *MakePasswordVerifier(QStringLiteral("Secret"));
        QString flipped = good;
        // Changes the second-to-last character to A, or to B when it already is A, so the hash
        // part always differs from the original. The final base64 character of a hash can carry
        // spare bits, so a change there might decode to the same bytes.
        flipped[flipped.size() - 2] =
            flipped[flipped.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QTest::newRow("plain password") << QStringLiteral("Secret");
        QTest::newRow("cut short") << good.left(good.size() - 10);
        QTest::newRow("hash changed") << flipped;
        QTest::newRow("non-ASCII") << good + QStringLiteral("日");
        // Replaces the character at index 20 with a zero, which would cut the string short
        // wherever it is handed on as a C string.
        QTest::newRow("inner zero") << good.left(20) + QChar(0) + good.mid(21);
        QTest::newRow("overlong") << good + QString(200, QLatin1Char('A'));
        QTest::newRow("4095 characters") << QString(4095, QLatin1Char('$'));
        QTest::newRow("other scheme") << QStringLiteral("$2y$10$abcdefghijklmnopqrstuv");
    }
    void damagedVerifierMatchesNothing()
    {
        QFETCH(QString, verifier);
        // Each damaged string is checked against the same password used to make good, so a match
        // could only come from the damaged part being ignored.
        QVERIFY(!PasswordMatches(verifier, QStringLiteral("Secret")));
    }
};

QTEST_GUILESS_MAIN(PasswordVerifierTest)
#include "tst_password_verifier.moc"
