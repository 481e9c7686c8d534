#include "app/ApplicationIdentity.h"
#include "common/Messages.h"
#include "res/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// "Key=value" lines of a desktop entry; the group header and comments are left out.
QHash<QString, QString> desktopEntryKeys(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// The texts of the AppStream elements named `name`, in document order.
QStringList metainfoTexts(const QString& path, const QString& name)
{
    QStringList texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            texts.append(xml.readElementText());
    }
    return texts;
}

// Share of pixels whose colour or coverage differs clearly between the two images.
double differingShare(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            const int distance = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                      qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (distance > 48)
                ++differing;
        }
    }
    return double(differing) / (left.width() * left.height());
}

} // namespace

// Runs as if installed: the executable is called "velquist" (see main below).
class ApplicationIdentityTest : public QObject
{
    Q_OBJECT
private slots:
    void nameDoesNotComeFromTheExecutable()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("velquist"));
        SetApplicationIdentity();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velquist"));
        QCOMPARE(QCoreApplication::applicationName(), ApplicationName());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.velquist.Velquist"));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
    }

    // A copy started under another file name is still Velquist: it finds the running copy by
    // the application's name, asks it to come forward and ends, and both share one data folder.
    void copyUnderAnotherNameIsTheSameProgram()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QDir root(home.path());
        QVERIFY(root.mkpath(QStringLiteral("Documents/Velquist")) &&
                root.mkpath(QStringLiteral("runtime")) && root.mkpath(QStringLiteral("tmp")));
        QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile settings(root.filePath(QStringLiteral("Documents/Velquist/Velquist.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QVERIFY(settings.write("[SETUP]\nyear=2020\n") > 0);
        settings.close();
        const QString renamed = root.filePath(QStringLiteral("my-diary"));
        // A copy, not a link: the program's own path would see through a link.
        QVERIFY(QFile::copy(QStringLiteral(VELQUIST_EXECUTABLE_FILE), renamed));

        // Lock, socket and data folder all inside the temporary home, away from a real copy.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           root.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           root.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(VELQUIST_EXECUTABLE_FILE), {});
        QVERIFY(first.waitForStarted());
        const auto stopFirst = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished();
        });
        const QString database = root.filePath(QStringLiteral("Documents/Velquist/Velquist.db3"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 30000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(renamed, {});
        const auto stopSecond = qScopeGuard([&second] {
            second.kill();
            second.waitForFinished();
        });
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(QDir(root.filePath(QStringLiteral("Documents")))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Velquist")});
    }

    // The desktop matches the program's windows to its entry by these names.
    void desktopEntryNamesTheProgram()
    {
        const QString path = QStringLiteral(VELQUIST_DESKTOP_FILE);
        QCOMPARE(QFileInfo(path).fileName(), DesktopEntryId() + QStringLiteral(".desktop"));
        const QHash<QString, QString> keys = desktopEntryKeys(path);
        QCOMPARE(keys.value(QStringLiteral("Exec")),
                 QFileInfo(QStringLiteral(VELQUIST_EXECUTABLE_FILE)).fileName());
        QCOMPARE(keys.value(QStringLiteral("Icon")), DesktopEntryId());
        QCOMPARE(keys.value(QStringLiteral("StartupWMClass")), ApplicationName());

        const QString metainfo = QStringLiteral(VELQUIST_METAINFO_FILE);
        QCOMPARE(metainfoTexts(metainfo, QStringLiteral("id")), QStringList{DesktopEntryId()});
        QCOMPARE(metainfoTexts(metainfo, QStringLiteral("launchable")),
                 QStringList{DesktopEntryId() + QStringLiteral(".desktop")});
        QCOMPARE(metainfoTexts(metainfo, QStringLiteral("binary")),
                 QStringList{keys.value(QStringLiteral("Exec"))});
    }

    // The theme's icon files come from the SVG; they must show what the windows show.
    void themeIconIsTheWindowIcon_data()
    {
        QTest::addColumn<int>("side");
        for (const int side : {16, 32, 64})
            QTest::addRow("%d px", side) << side;
    }
    void themeIconIsTheWindowIcon()
    {
        QFETCH(int, side);
        const QImage theme(QStringLiteral(VELQUIST_ICON_PNG_FOLDER "/%1x%1/%2.png")
                               .arg(side)
                               .arg(DesktopEntryId()));
        QCOMPARE(theme.size(), QSize(side, side));
        const QImage drawn = ApplicationIcon().pixmap(side).toImage();
        QCOMPARE(drawn.size(), QSize(side, side));
        QVERIFY2(differingShare(theme, drawn) < 0.005,
                 qPrintable(QStringLiteral("%1 % of the pixels differ")
                                .arg(differingShare(theme, drawn) * 100, 0, 'f', 1)));
    }
};

int main(int argc, char* argv[])
{
    // Started the way the installed program is, so a name taken from argv[0] would show.
    char installedName[] = "/usr/bin/velquist";
    argv[0] = installedName;
    QApplication app(argc, argv);
    ApplicationIdentityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application_identity.moc"
