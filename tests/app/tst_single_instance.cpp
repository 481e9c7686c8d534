// The single-instance lock: where it lives, and that only a running copy ever holds it.
#include "app/InstanceFolder.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <signal.h>

namespace {

constexpr uid_t Nobody = 65534;
constexpr int ChildCannotStart = 77; // the unprivileged child could not reach the scratch folder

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

// Runs `work` in a child process, as an unprivileged user when this test runs as root, and
// gives its exit status (-1 when it did not end normally).
int InChild(const std::function<int()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(ChildCannotStart);
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        // Other users must pass through the scratch folder to the one they own inside it.
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                QStringLiteral("/velquist-instance-XXXXXX"));
        QVERIFY(m_dir->isValid());
        QVERIFY(chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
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

    // Another user, or root, left something at the lock's name: it is no lock, and the start
    // goes on. Runs as an unprivileged user when the test runs as root.
    void entryLeftByAnotherUserDoesNotStopAStart_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a file of another user") << false;
        QTest::newRow("a symbolic link") << true;
    }
    void entryLeftByAnotherUserDoesNotStopAStart()
    {
        QFETCH(bool, link);
        const bool privileged = geteuid() == 0;
        if (!link && !privileged)
            QSKIP("only root can leave a file of another user");
        QVERIFY(QDir().mkpath(fallbackFolder()));
        const QString planted =
            fallbackFolder() + QLatin1Char('/') + m_name + QStringLiteral(".lock");
        const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
        QFile target(elsewhere);
        QVERIFY(target.open(QIODevice::WriteOnly));
        QCOMPARE(target.write("keep"), qint64(4));
        target.close();
        if (link)
            QVERIFY(QFile::link(elsewhere, planted));
        else
            QVERIFY(QFile::copy(elsewhere, planted));
        if (privileged) {
            // The state folder becomes the unprivileged user's own; what was planted stays root's.
            for (const QString& folder : {stateHome(), fallbackFolder()})
                QVERIFY(chown(QFile::encodeName(folder).constData(), Nobody, Nobody) == 0);
        }

        const int acquired = InChild([this] {
            if (access(QFile::encodeName(stateHome()).constData(), W_OK | X_OK) != 0)
                return ChildCannotStart;
            return CodeOf(SingleInstance(m_name).acquire());
        });
        if (acquired == ChildCannotStart)
            QSKIP("the unprivileged user cannot reach the scratch folder");
        QCOMPARE(acquired, CodeOf(SingleInstance::Acquired::Yes));
        QFile kept(elsewhere);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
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
