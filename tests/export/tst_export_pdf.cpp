/*
 * Exports the fixture diary to one PDF in initTestCase, then inspects that file with poppler's
 * pdfinfo, pdffonts and pdftotext, so those tools must be on the PATH. Page size, page count and
 * font embedding are read from the tools' text reports. The text check compares what pdftotext
 * extracts with the headings, fields and bodies that the export helpers build for each day. The
 * last slot cancels or misdirects exports in every format and checks what is left at the target.
 */
#include "common/LookSettings.h"
#include "export/DiaryExport.h"
#include "export/ExportFixture.h"
#include "export/ExportText.h"
#include "ui/JapaneseFonts.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Runs one of poppler's tools on `file` and returns what it printed.
QString poppler(const QString& tool, const QStringList& arguments)
{
    // On a timeout or a non-zero exit, the returned text names the tool and the error. The
    // assertions that print it then show the cause instead of comparing empty output.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(tool, process.errorString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutBlanks(QString text)
{
    // Removes every run of whitespace, including the ideographic space U+3000, so text that was
    // reflowed at the page margin still compares equal.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]+"));
    return text.remove(blanks);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, which never equals the expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExportPdfTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_pdf;

private slots:
    void initTestCase()
    {
        // This is done before the export, so any font lookup the export makes already sees the
        // substitutions.
        RegisterJapaneseFontSubstitutions();
        m_pdf = m_dir.filePath(QStringLiteral("diary.pdf"));
        LookSettings look;
        look.face = s(u"ＭＳ Ｐゴシック");
        look.points = 11;
        QList<qsizetype> progress;
        // The progress callback records each count and returns true to keep going. With four
        // fixture days, the export must report 1, 2, 3 and 4.
        const ExportOutcome outcome =
            ExportDiary(ExportFormat::Pdf, ExportFixture::Days(), {m_pdf, QString(), look},
                        [&progress](qsizetype done) {
                            progress.append(done);
                            return true;
                        });
        QCOMPARE(outcome.end, ExportEnd::Done);
        QCOMPARE(progress, (QList<qsizetype>{1, 2, 3, 4}));
    }

    void pagesAreA4WithEveryFontEmbedded()
    {
        const QString info = poppler(QStringLiteral("pdfinfo"), {m_pdf});
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // The 100,000-character body alone fills dozens of pages.
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(pages.hasMatch() && pages.captured(1).toInt() > 20, qPrintable(info));

        const QStringList fonts =
            poppler(QStringLiteral("pdffonts"), {m_pdf}).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(fonts.size() > 2, qPrintable(fonts.join(u'\n')));
        bool japanese = false;
        // The first two lines of pdffonts output are the column header and a rule of dashes.
        for (const QString& line : fonts.mid(2)) {
            // name type encoding emb sub uni object-id: read from the end.
            const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
            // Type names such as "CID TrueType" contain spaces, and the object id is two tokens.
            // Counting from the end, the fifth-last column is the embedded flag and the third-last
            // is the Unicode flag.
            QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes"));
            QCOMPARE(columns.at(columns.size() - 3), QStringLiteral("yes"));
            // At least one font must be an IPA font; the Japanese text can only come from one.
            japanese = japanese || line.contains(QStringLiteral("IPA"));
        }
        QVERIFY2(japanese, qPrintable(fonts.join(u'\n')));
    }

    void textComesBackInOrderLineByLine()
    {
        // -nopgbrk keeps form feeds out between pages, and the trailing "-" sends the text to
        // standard output.
        const QString text = poppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                      QStringLiteral("-nopgbrk"), m_pdf, QStringLiteral("-")});
        // Long lines are wrapped at the margin, so the whole text is compared without blanks;
        // the short lines must also come back as lines of their own.
        QString expected;
        for (const DiaryEntry& day : ExportFixture::Days()) {
            // The expected text is built with the same DayHeading and DayFieldsText helpers the
            // export uses, in the fixture's order.
            expected += DayHeading(day.dateId) + day.title + DayFieldsText(day) + day.diary;
        }
        QCOMPARE(withoutBlanks(text), withoutBlanks(expected));
        const QStringList lines = text.split(u'\n');
        // Each short line must appear as a complete line of its own. This shows that CR LF bodies
        // were split into separate lines and that markup was printed as typed.
        for (const QString& line :
             {s(u"2024/05/05(日) 令和6年 こどもの日"), s(u"こどもの日「旅行」"),
              s(u"天候：晴れ, 時々曇り"), s(u"朝は\"晴れ\"、<b>&amp;</b>"), s(u"夜, 雨。"),
              s(u"2024/05/06(月) 令和6年 振替休日"), s(u"- 箇条書きではない"), s(u"1. これも"),
              s(u"a*b*_c_`d`|e|~f~[g](h)\\ & <i>"), s(u"=====")})
            QVERIFY2(lines.contains(line), qPrintable(line));
    }

    void stoppedOrFailedExportLeavesTheOldFile()
    {
        for (const ExportFormat format : ExportFormats()) {
            // Each format gets its own file with that format's suffix, filled with "old"
            // beforehand.
            const QString path = m_dir.filePath(QStringLiteral("old") + ExportFormatSuffix(format));
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            const ExportOutcome stopped =
                ExportDiary(format, ExportFixture::Days(), {path, QString(), LookSettings()},
                            [](qsizetype) { return false; });
            QCOMPARE(stopped.end, ExportEnd::Cancelled);
            QCOMPARE(fileBytes(path), QByteArray("old"));
        }
        const ExportOutcome failed =
            ExportDiary(ExportFormat::Csv, ExportFixture::Days(),
                        {m_dir.filePath(QStringLiteral("no/such/folder.csv")), QString(), {}});
        QCOMPARE(failed.end, ExportEnd::Failed);
        QVERIFY(!failed.error.isEmpty());
    }
};

QTEST_MAIN(ExportPdfTest)
#include "tst_export_pdf.moc"
