// The single-instance lock: where it lives, and that only a running copy ever holds it.
#include "app/InstanceFolder.h"
#include "app/SingleInstance.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <signal.h>

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Sets an environment variable (or unsets it, for a null value) until the end of the scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    Q_DISABLE_COPY_MOVE(ScopedVariable)

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

void writeKeep(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("keep"), qint64(4));
}

// A socket file, as a bound socket leaves one.
bool MakeSocketFile(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int made = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        made >= 0 && bind(made, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(made);
    return bound;
}

// Every entry under `folder` with its mode, and the folder's own mode.
QStringList Listing(const QString& folder)
{
    QStringList entries{QString::number(ModeOf(folder), 8)};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.append(QDir(folder).relativeFilePath(path) + u' ' +
                       QString::number(ModeOf(path), 8));
    }
    entries.sort();
    return entries;
}

// The contents of every file called `name` anywhere under `folder`.
QList<QByteArray> FilesNamed(const QString& folder, const QString& name)
{
    QList<QByteArray> found;
    QDirIterator it(folder, {name}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        found.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)"));
    }
    return found;
}

int CodeOf(SingleInstance::Acquired acquired)
{
    return static_cast<int>(acquired);
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_name;
    std::unique_ptr<ScopedVariable> m_runtime;
    std::unique_ptr<ScopedVariable> m_state;

    QString stateHome() const { return m_dir->filePath(QStringLiteral("state")); }
    QString fallbackFolder() const { return stateHome() + QStringLiteral("/Velquist"); }

private slots:
    void init()
    {
        // An unprivileged user must reach the scratch folder wherever the build lies.
        m_dir = MakeSharedScratch();
        QVERIFY(m_dir && m_dir->isValid());
        m_name = QStringLiteral("VelquistTest-") + QUuid::createUuid().toString(QUuid::Id128);
        m_runtime = std::make_unique<ScopedVariable>("XDG_RUNTIME_DIR", QByteArray());
        m_state =
            std::make_unique<ScopedVariable>("XDG_STATE_HOME", QFile::encodeName(stateHome()));
    }

    void cleanup()
    {
        m_state.reset();
        m_runtime.reset();
        m_dir.reset();
    }

    void lockGoesToTheRuntimeFolderOnlyWhenItIsPrivate_data()
    {
        QTest::addColumn<QString>("runtime"); // "-" unset, else relative to the scratch folder
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("private") << QStringLiteral("run") << 0700 << true;
        QTest::newRow("open to others") << QStringLiteral("run") << 0755 << false;
        QTest::newRow("missing") << QStringLiteral("gone") << 0 << false;
        QTest::newRow("unset") << QStringLiteral("-") << 0 << false;
    }
    void lockGoesToTheRuntimeFolderOnlyWhenItIsPrivate()
    {
        QFETCH(QString, runtime);
        QFETCH(int, mode);
        QFETCH(bool, used);
        const QString folder = m_dir->filePath(runtime);
        if (mode != 0) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
        }
        const ScopedVariable variable("XDG_RUNTIME_DIR", runtime == QStringLiteral("-")
                                                             ? QByteArray()
                                                             : QFile::encodeName(folder));
        QCOMPARE(InstanceFolderPath(), used ? folder : fallbackFolder());

        SingleInstance instance(m_name);
        QCOMPARE(instance.acquire(), SingleInstance::Acquired::Yes);
        QCOMPARE(instance.lockFilePath(), (used ? folder : fallbackFolder()) + QLatin1Char('/') +
                                              m_name + QStringLiteral(".lock"));
        if (!used)
            QCOMPARE(ModeOf(fallbackFolder()), mode_t(0700));
        QCOMPARE(ModeOf(instance.lockFilePath()), mode_t(0600));
        QCOMPARE(ModeOf(instance.socketFilePath()) & 0077, mode_t(0));
    }

    // Whatever stands where the lock, the socket or the instance folder belongs (put there by
    // another user or root, or left by an older copy) is no lock: it is moved out of the way
    // with what it holds, and the start goes on. A link is never followed. Runs as an
    // unprivileged user when the test runs as root, which alone can plant another user's entry.
    void whateverStandsInTheWayIsMovedAside_data()
    {
        QTest::addColumn<QString>("at");   // "lock", "socket" or "folder" (the instance folder)
        QTest::addColumn<QString>("what"); // "file", "folder", "link" or "socket"
        QTest::addColumn<bool>("foreign"); // planted by root, not by the owner
        const auto row = [](const char* name, const char* at, const char* what, bool foreign) {
            QTest::newRow(name) << QString::fromLatin1(at) << QString::fromLatin1(what) << foreign;
        };
        row("file of another user at the lock's name", "lock", "file", true);
        row("link at the lock's name", "lock", "link", false);
        row("folder of another user at the lock's name", "lock", "folder", true);
        row("own folder at the lock's name", "lock", "folder", false);
        row("socket at the lock's name", "lock", "socket", false);
        row("folder at the socket's name", "socket", "folder", false);
        row("link into the data folder as the instance folder", "folder", "link", false);
        row("folder of another user as the instance folder", "folder", "folder", true);
    }
    void whateverStandsInTheWayIsMovedAside()
    {
        QFETCH(QString, at);
        QFETCH(QString, what);
        QFETCH(bool, foreign);
        if (foreign && geteuid() != 0)
            QSKIP("only root can leave an entry of another user");
        // The owner's state folders, left open to everyone as an older copy could leave them.
        QVERIFY(QDir().mkpath(stateHome()));
        QVERIFY(chmod(QFile::encodeName(stateHome()).constData(), 0777) == 0);
        if (at != QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(fallbackFolder()));
            QVERIFY(chmod(QFile::encodeName(fallbackFolder()).constData(), 0777) == 0);
        }
        // What a link points at: a folder of the diary's, with a file in it.
        const QString data = m_dir->filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        QVERIFY(chmod(QFile::encodeName(data).constData(), 0755) == 0);
        writeKeep(data + QStringLiteral("/keep"));

        const QString planted = at == QLatin1String("folder")
                                    ? fallbackFolder()
                                    : fallbackFolder() + QLatin1Char('/') + m_name +
                                          (at == QLatin1String("lock") ? QStringLiteral(".lock")
                                                                       : QStringLiteral(".socket"));
        if (what == QLatin1String("file")) {
            writeKeep(planted);
        } else if (what == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(planted));
            writeKeep(planted + QStringLiteral("/x"));
        } else if (what == QLatin1String("link")) {
            QVERIFY(QFile::link(
                at == QLatin1String("folder") ? data : data + QStringLiteral("/keep"), planted));
        } else {
            QVERIFY(MakeSocketFile(planted));
        }
        const QStringList dataBefore = Listing(data);
        QVERIFY(HandToUnprivilegedUser(m_dir->path()));
        if (foreign) {
            QVERIFY(lchown(QFile::encodeName(planted).constData(), 0, 0) == 0);
            if (what == QLatin1String("folder"))
                QVERIFY(chown(QFile::encodeName(planted + QStringLiteral("/x")).constData(), 0,
                              0) == 0);
        }

        const std::optional<QByteArray> report = RunUnprivileged([this] {
            SingleInstance instance(m_name);
            const SingleInstance::Acquired acquired = instance.acquire();
            struct stat folder;
            struct stat lock;
            const bool inOwnFolder =
                lstat(QFile::encodeName(fallbackFolder()).constData(), &folder) == 0 &&
                S_ISDIR(folder.st_mode) && folder.st_uid == geteuid() &&
                lstat(QFile::encodeName(instance.lockFilePath()).constData(), &lock) == 0 &&
                S_ISREG(lock.st_mode);
            const bool answered = SingleInstance(m_name).askRunningCopyToShow();
            return QByteArray::number(CodeOf(acquired)) + (inOwnFolder ? " own" : " elsewhere") +
                   (answered ? " answered" : " unanswered");
        });
        QVERIFY(report);
        QCOMPARE(*report,
                 QByteArray::number(CodeOf(SingleInstance::Acquired::Yes)) + " own answered");
        // Nothing was made in or taken from the data folder a link pointed at.
        QCOMPARE(Listing(data), dataBefore);
        // A folder moved aside keeps what it held.
        if (what == QLatin1String("folder"))
            QCOMPARE(FilesNamed(stateHome(), QStringLiteral("x")), QList<QByteArray>{"keep"});
    }

    void lockOfAKilledCopyIsFree()
    {
        int ready[2];
        QVERIFY(pipe(ready) == 0);
        const pid_t holder = fork();
        if (holder == 0) {
            SingleInstance instance(m_name);
            const char taken = instance.acquire() == SingleInstance::Acquired::Yes ? 'y' : 'n';
            if (write(ready[1], &taken, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char taken = 0;
        QCOMPARE(read(ready[0], &taken, 1), ssize_t(1));
        close(ready[0]);
        QCOMPARE(taken, 'y');
        QCOMPARE(SingleInstance(m_name).acquire(), SingleInstance::Acquired::HeldByAnotherCopy);

        QVERIFY(kill(holder, SIGKILL) == 0);
        QVERIFY(waitpid(holder, nullptr, 0) == holder);
        SingleInstance next(m_name);
        QCOMPARE(next.acquire(), SingleInstance::Acquired::Yes);
    }

    // Several copies started at the same moment: exactly one runs. (One that comes before the
    // running copy listens may not reach it to ask it forward; that copy's window comes anyway.)
    void startsAtOnceGiveOneRunningCopy()
    {
        constexpr int copies = 4;
        int go[2];
        int results[2];
        int end[2];
        QVERIFY(pipe(go) == 0 && pipe(results) == 0 && pipe(end) == 0);
        QList<pid_t> children;
        for (int i = 0; i < copies; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                close(go[1]);
                close(end[1]);
                char start = 0;
                if (read(go[0], &start, 1) != 1)
                    _exit(1);
                SingleInstance instance(m_name);
                const SingleInstance::Acquired acquired = instance.acquire();
                const char result = acquired == SingleInstance::Acquired::Yes ? 'y'
                                    : acquired == SingleInstance::Acquired::HeldByAnotherCopy
                                        ? (instance.askRunningCopyToShow() ? 'h' : 'u')
                                        : 'f';
                if (write(results[1], &result, 1) != 1)
                    _exit(1);
                // Every copy stays until all have tried, the running one holding its lock.
                while (read(end[0], &start, 1) > 0) {
                }
                _exit(0);
            }
            children.append(child);
        }
        close(go[0]);
        close(end[0]);
        close(results[1]);
        const QByteArray starts(copies, 's');
        QCOMPARE(write(go[1], starts.constData(), copies), ssize_t(copies));
        QByteArray seen;
        char result = 0;
        while (seen.size() < copies && read(results[0], &result, 1) == 1)
            seen.append(result);
        close(end[1]);
        close(go[1]);
        close(results[0]);
        for (const pid_t child : children)
            waitpid(child, nullptr, 0);
        QCOMPARE(seen.size(), copies);
        QCOMPARE(seen.count('y'), 1);
        QCOMPARE(seen.count('h') + seen.count('u'), copies - 1);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
