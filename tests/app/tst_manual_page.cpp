#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every option named in the text: "-x" or "--word", standing on its own (not the "-2024" of a
// file name or the "-or-" inside a word).
QStringList optionNames(const QString& text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[A-Za-z][\\w-]*"));
    QStringList names;
    for (const QRegularExpressionMatch& match : option.globalMatch(text))
        names.append(match.captured());
    names.removeDuplicates();
    names.sort();
    return names;
}

// The page as a reader sees it: comments left out, "\-" a hyphen, no font changes.
QString pageText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String(".\\\"")))
            lines.append(line);
    }
    static const QRegularExpression fontChange(QStringLiteral("\\\\f[BIRP]"));
    return lines.join(QLatin1Char('\n'))
        .replace(QLatin1String("\\-"), QLatin1String("-"))
        .remove(fontChange);
}

} // namespace

// The manual pages describe the options that `velquist --help` lists, no more and no fewer;
// the wording of either may change freely.
class ManualPageTest : public QObject
{
    Q_OBJECT
private slots:
    void pageNamesTheOptionsOfHelp_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("English") << QStringLiteral(VELQUIST_MANUAL_PAGES "/velquist.1");
        QTest::newRow("Japanese") << QStringLiteral(VELQUIST_MANUAL_PAGES "/velquist.ja.1");
    }

    void pageNamesTheOptionsOfHelp()
    {
        QFETCH(QString, page);
        QProcess program;
        program.start(QStringLiteral(VELQUIST_BINARY), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QStringList helpOptions =
            optionNames(QString::fromUtf8(program.readAllStandardOutput()));
        QVERIFY(helpOptions.contains(QStringLiteral("--help")));

        const QString text = pageText(page);
        QVERIFY2(!text.isEmpty(), qPrintable(page));
        QCOMPARE(optionNames(text), helpOptions);
    }
};

QTEST_GUILESS_MAIN(ManualPageTest)
#include "tst_manual_page.moc"
