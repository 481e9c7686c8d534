// velquist --encrypt and --decrypt, and --export of an encrypted diary: the password asked as the
// export asks it, every word gone from the data folder and back byte for byte, and every sealed
// file that does not open refused for its own reason with nothing changed.
#include "ScriptedPasswordPrompt.h"
#include "app/CommandDiary.h"
#include "app/EncryptionCommand.h"
#include "app/ExportCommand.h"
#include "app/SingleInstance.h"
#include "common/PasswordVerifier.h"
#include "common/ProfileFile.h"
#include "common/Settings.h"
#include "export/ExportFixture.h"
#include "store/Diary.h"
#include "store/DiaryPhraseHistory.h"
#include "support/DiaryFile.h"
#include "support/RoundTripEntries.h"
#include "support/SealedFiles.h"
#include "ui/SealedDiaryText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUuid>

#include <sqlite3.h>

namespace {

// Builds the text from a UTF-16 literal, so the Japanese messages compare exactly whatever narrow
// encoding the source would otherwise be read in.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A file that cannot be opened gives an empty array, so a missing file compares equal to an empty
// one; exported() relies on this when a refused export leaves no CSV behind.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY inside a helper returns only from the helper, so the calling test keeps running after
// the recorded failure. Truncate matters for the cut-short row: without it the old tail would stay
// behind the shorter bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Differs from the wrong answer tried later only in the case of one letter, which shows the
// password check is case-sensitive.
const QString password = s(u"合言葉 Pass");
// The words that must be found in no file of the data folder while it is sealed; the third is also
// saved as phrase history, so the history has to be hidden and brought back too.
const QStringList phrases = {s(u"秘密の旅行"), s(u"初恋の人"), s(u"給料日"), s(u"Lighthouse")};

} // namespace

// Each test gets a fresh temporary home and data folder from init(); m_out and m_err hold what the
// last command printed and are cleared before every run.
class EncryptionCommandTest : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so init() can replace it; resetting it deletes the previous test's temporary
    // folder.
    std::unique_ptr<QTemporaryDir> m_home;
    DataFolder m_folder;
    // A new name per test, so the lock taken in refusedWhileTheProgramRuns meets no other run of
    // the tests or a running program.
    QString m_instance;
    QString m_out;
    QString m_err;

    // The streams are destroyed as the function returns, which flushes anything they buffered into
    // m_out and m_err before the caller reads them.
    int encryption(bool encrypt, PasswordPrompt& prompt)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return RunEncryptionCommand(encrypt, m_folder.path(), QString(), m_instance, prompt, out,
                                    err);
    }

    // The whole diary as CSV, or the exit code's text when the export did not end well.
    QByteArray exported(PasswordPrompt& prompt, int expected = ExitDone)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        // Exports the whole diary to CSV in the temporary home, with no range chosen.
        ExportRequest request;
        request.format = ExportFormat::Csv;
        request.output = m_home->filePath(QStringLiteral("diary.csv"));
        request.dataFolder = m_folder.path();
        // Removed first, so a CSV left by an earlier call is never mistaken for this run's output;
        // after an expected refusal the result is therefore empty.
        QFile::remove(request.output);
        const int code = RunExportCommand(request, QString(), prompt, out, err);
        // An unexpected code comes back as text such as "3 message", so the failing QCOMPARE shows
        // the code and the error instead of bare bytes.
        if (code != expected)
            return QByteArray::number(code) + ' ' + m_err.toUtf8();
        return fileBytes(request.output);
    }

    // An empty string clears the stored word; anything else stores a verifier made from it, which
    // is what --encrypt checks the typed password against.
    void setLoginPassword(const QString& typed)
    {
        ProfileFile settings(m_folder.settingsFile());
        QVERIFY(Settings::setWord(settings,
                                  typed.isEmpty() ? QString() : *MakePasswordVerifier(typed)));
    }

    // A sealed diary of the fixture's days, as --encrypt leaves it.
    void makeSealedDiary()
    {
        // The seal is made from the same password the tests type, so the damaged-file rows fail
        // only for the damage they put in.
        const std::optional<DiarySeal> seal = DiarySeal::make(password);
        QVERIFY(seal);
        Diary diary(m_folder);
        QVERIFY(diary.encrypt(*seal).ok());
    }

private slots:
    // Runs once before all tests; the lowest costs keep every verifier and seal fast to make and
    // check, and every test relies on them.
    void initTestCase()
    {
        SetPasswordCost(PasswordCost::Lowest);
        SetKeyDerivationCost(KeyDerivationCost::Lowest);
    }

    // Runs before each test: a new home, a data folder named Velquist in it, the export fixture's
    // database, then one day's texts.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_folder = DataFolder::at(m_home->filePath(QStringLiteral("Velquist")));
        QVERIFY(QDir().mkpath(m_folder.path()));
        QVERIFY(ExportFixture::WriteDatabase(m_folder.databaseFile()));
        // One field holds two phrases split by CRLF, and one value is left as nullopt, so the
        // round trip must keep line breaks and the absent value as they were.
        QVERIFY(InsertStoredTexts(m_folder.databaseFile(), QStringLiteral("2023/08/01"),
                                  {phrases[0], phrases[1] + s(u"\r\n") + phrases[3], s(u"晴"),
                                   std::nullopt, phrases[2]})
                    .ok);
        // Id128 gives 32 hex digits with no braces or dashes.
        m_instance = QStringLiteral("VelquistTest-") + QUuid::createUuid().toString(QUuid::Id128);
    }

    void encryptsAndDecryptsWithTheLoginPassword()
    {
        ScriptedPasswordPrompt prompt;
        const QByteArray plainExport = exported(prompt);
        QVERIFY(plainExport.contains(phrases[0].toUtf8()));
        const QList<StoredRow> rows = StoredRows(m_folder.databaseFile());
        // Saved before encrypting, so the later checks cover the phrase history as well as the day
        // rows.
        QVERIFY(SavePhraseHistory(Diary(m_folder), phrases[2], {}));

        // No login password: nothing to encrypt with, and nothing asked.
        const QByteArray plain = fileBytes(m_folder.databaseFile());
        QCOMPARE(encryption(true, prompt), int(ExitBadArguments));
        QCOMPARE(m_err, s(u"ログインパスワードが設定されていません。暗号化するには、先に設定画面で"
                          u"ログインパスワードを設定してください。\n"));
        QCOMPARE(prompt.asked, 0);

        // The login password is checked first.
        setLoginPassword(password);
        // Only the case of the p differs from the stored password, and it is refused before
        // anything is written.
        prompt.answer = s(u"合言葉 pass");
        QCOMPARE(encryption(true, prompt), int(ExitWrongPassword));
        QCOMPARE(m_err, s(u"パスワードが違います。\n"));
        QCOMPARE(fileBytes(m_folder.databaseFile()), plain);

        prompt.answer = password;
        QCOMPARE(encryption(true, prompt), int(ExitDone));
        QCOMPARE(m_out, s(u"日記を暗号化しました：") + m_folder.databaseFile() + u'\n');
        // No file in the folder holds any phrase in clear text, the phrase history included.
        QCOMPARE(FilesHoldingAnyOf(m_folder.path(), phrases), QStringList());
        // The stored login word is empty while the diary is sealed; decrypting puts a verifier for
        // the same password back.
        QCOMPARE(Settings::word(ProfileFile(m_folder.settingsFile())), QString());
        // A second --encrypt on a sealed diary is refused with the database's path.
        QCOMPARE(encryption(true, prompt), int(ExitBadArguments));
        QCOMPARE(m_err, s(u"日記は既に暗号化されています：") + m_folder.databaseFile() + u'\n');

        // --export asks the diary's password the same way, and every day comes out as before.
        prompt.answer = s(u"違う");
        // The export was refused with the expected code and its output had been removed, so
        // nothing comes back.
        QCOMPARE(exported(prompt, ExitWrongPassword), QByteArray());
        QCOMPARE(m_err, s(u"パスワードが違います。\n"));
        prompt.answer = password;
        // The sealed diary's export must equal, byte for byte, the export taken before encryption.
        QCOMPARE(exported(prompt), plainExport);

        prompt.answer = std::nullopt; // nothing typed (end of input)
        // No answer at all counts as a wrong password, not as a different error.
        QCOMPARE(encryption(false, prompt), int(ExitWrongPassword));
        QCOMPARE(m_err, s(u"パスワードが違います。\n"));
        prompt.answer = password;
        QCOMPARE(encryption(false, prompt), int(ExitDone));
        QCOMPARE(m_out, s(u"日記の暗号化を解除しました：") + m_folder.databaseFile() + u'\n');
        // Every stored row, and after it the phrase history, comes back exactly as before
        // encryption.
        QCOMPARE(StoredRows(m_folder.databaseFile()), rows);
        QCOMPARE(LoadPhraseHistory(Diary(m_folder)), QStringList{phrases[2]});
        // The password stays the login password.
        QVERIFY(PasswordMatches(Settings::word(ProfileFile(m_folder.settingsFile())), password));
        // --decrypt on a diary that is no longer sealed is refused with the path.
        QCOMPARE(encryption(false, prompt), int(ExitBadArguments));
        QCOMPARE(m_err, s(u"日記は暗号化されていません：") + m_folder.databaseFile() + u'\n');
    }

    // The program holds an open diary in memory and would write it back over the change.
    void refusedWhileTheProgramRuns()
    {
        setLoginPassword(password);
        // Takes the same instance name the command is given, so the command finds the program
        // running.
        SingleInstance running(m_instance);
        QCOMPARE(running.acquire(), SingleInstance::Acquired::Yes);
        ScriptedPasswordPrompt prompt;
        prompt.answer = password;
        const QByteArray plain = fileBytes(m_folder.databaseFile());
        QCOMPARE(encryption(true, prompt), int(ExitBadArguments));
        QCOMPARE(m_err,
                 s(u"Velquist が起動しています。終了してから、もう一度実行してください。\n"));
        // Refused before the password is asked, and the database is untouched.
        QCOMPARE(prompt.asked, 0);
        QCOMPARE(fileBytes(m_folder.databaseFile()), plain);
    }

    // asked is true only for the wrong password and a changed body byte: those failures show only
    // once the key is made from the typed password, while a cut-short file, a changed header, a
    // newer format or a foreign file is refused before the prompt.
    void filesThatDoNotOpenAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("asked"); // the password was asked before the refusal
        QTest::newRow("wrong password")
            << QStringLiteral("wrong password") << int(ExitWrongPassword)
            << SealFailureText(SealFailure::WrongPassword) << true;
        QTest::newRow("cut short") << QStringLiteral("truncated") << int(ExitDataUnusable)
                                   << SealFailureText(SealFailure::Truncated) << false;
        QTest::newRow("a byte of the header changed")
            << QStringLiteral("header byte") << int(ExitDataUnusable)
            << SealFailureText(SealFailure::Damaged) << false;
        QTest::newRow("a byte of the days changed")
            << QStringLiteral("body byte") << int(ExitDataUnusable)
            << SealFailureText(SealFailure::Damaged) << true;
        QTest::newRow("a newer format") << QStringLiteral("newer") << int(ExitDataUnusable)
                                        << SealFailureText(SealFailure::NewerVersion) << false;
        QTest::newRow("neither SQLite nor ours")
            << QStringLiteral("neither") << int(ExitDataUnusable) << NotADiaryFileText() << false;
    }
    void filesThatDoNotOpenAreRefused()
    {
        QFETCH(QString, damage);
        QFETCH(int, code);
        QFETCH(QString, reason);
        QFETCH(bool, asked);
        makeSealedDiary();
        QByteArray bytes = fileBytes(m_folder.databaseFile());
        // XOR with 0x10 always changes the byte, whatever its value.
        const auto flip = [&bytes](qsizetype at) { bytes[at] = char(bytes[at] ^ 0x10); };
        if (damage == QLatin1String("truncated"))
            bytes.chop(bytes.size() / 3);
        else if (damage == QLatin1String("header byte"))
            flip(40); // in the salt
        else if (damage == QLatin1String("body byte"))
            flip(bytes.size() - 200);
        else if (damage == QLatin1String("newer"))
            bytes[8] = 2;
        else if (damage == QLatin1String("neither"))
            bytes = QByteArray("PK\x03\x04") + bytes.mid(4);
        writeBytes(m_folder.databaseFile(), bytes);
        // Hidden files are listed too, so a leftover temporary or journal file would show up in
        // the comparison at the end.
        const QStringList before = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden);

        ScriptedPasswordPrompt prompt;
        // Only the wrong-password row types a different answer; every other row must fail for its
        // damage alone.
        prompt.answer = damage == QLatin1String("wrong password") ? s(u"違う") : password;
        QCOMPARE(exported(prompt, code), QByteArray());
        QCOMPARE(m_err, reason + u'\n');
        QCOMPARE(prompt.asked, asked ? 1 : 0);
        // --decrypt refuses the same way (a file that is not sealed is not encrypted).
        if (damage != QLatin1String("neither")) {
            prompt.asked = 0;
            QCOMPARE(encryption(false, prompt), code);
            QCOMPARE(m_err, reason + u'\n');
        }
        // Neither command may rewrite the damaged file or leave a new file beside it.
        QCOMPARE(fileBytes(m_folder.databaseFile()), bytes);
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // The real program, the password read as the first line of standard input.
    void programReadsThePasswordFromItsInput()
    {
        setLoginPassword(password);
        const QString database = m_folder.databaseFile();
        const QByteArray plain = fileBytes(database);
        const QList<StoredRow> rows = StoredRows(database);
        QProcess program;
        // HOME and XDG_RUNTIME_DIR point at the temporary home, and DISPLAY is removed so the
        // child has no X display to open.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->path());
        env.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(env);
        const auto run = [&](const QStringList& arguments, const QString& input) {
            // VELQUIST_BINARY is the built program's path.
            program.start(QStringLiteral(VELQUIST_BINARY), arguments);
            // The password is the first line; closing the write channel then gives the program end
            // of input.
            program.write((input + u'\n').toUtf8());
            program.closeWriteChannel();
            // Gives up after 60 seconds and returns -1, which no expected exit code equals.
            if (!program.waitForFinished(60000))
                return -1;
            return program.exitCode();
        };
        const QStringList encrypt{QStringLiteral("--encrypt"), QStringLiteral("--data"),
                                  m_folder.path()};
        QCOMPARE(run(encrypt, s(u"違う")), int(ExitWrongPassword));
        // The prompt has no newline, so the error follows it on the same line of standard error.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 s(u"パスワード：パスワードが違います。\n"));
        QCOMPARE(fileBytes(database), plain);
        QCOMPARE(run(encrypt, password), int(ExitDone));
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 s(u"日記を暗号化しました：") + database + u'\n');
        // Opening succeeds because SQLite reads nothing until the first statement; the query then
        // reports SQLITE_NOTADB, showing the file is no longer a SQLite database.
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        QCOMPARE(sqlite3_exec(db, "SELECT * FROM TBdiary", nullptr, nullptr, nullptr),
                 SQLITE_NOTADB);
        sqlite3_close(db);
        QCOMPARE(
            run({QStringLiteral("--decrypt"), QStringLiteral("--data"), m_folder.path()}, password),
            int(ExitDone));
        // Decrypting by the real program gives back the rows read before encryption.
        QCOMPARE(StoredRows(database), rows);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(EncryptionCommandTest)
#include "tst_encryption_command.moc"
