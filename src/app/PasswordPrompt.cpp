/*
 * Reads a password from standard input with terminal echo off, and puts the terminal back on scope
 * exit or on SIGINT or SIGTERM. askPassword writes the prompt to standard error, reads one line
 * while an EchoOff lives, and converts it from the local encoding. It then zeroes the raw bytes;
 * ReadPasswordLine likewise clears each chunk once it is copied.
 */
#include "app/PasswordPrompt.h"

#include <QByteArray>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <signal.h>
#include <termios.h>

namespace {

// Terminal settings from before echo went off, global so that the signal handler can reach them.
termios g_savedTerminal;

// Ctrl+C while echo is off must not leave the user's terminal silent.
extern "C" void restoreTerminalAndDie(int signalNumber)
{
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Echo off for as long as it lives, when standard input is a terminal.
class EchoOff
{
public:
    EchoOff()
    {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return;
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the typed newline, so later output starts on a fresh line.
        quiet.c_lflag |= ECHONL;
        m_oldInt = signal(SIGINT, restoreTerminalAndDie);
        m_oldTerm = signal(SIGTERM, restoreTerminalAndDie);
        // The handlers are in place before echo goes off, so a signal at any moment after restores
        // the terminal.
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (!m_active)
            return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        signal(SIGINT, m_oldInt);
        signal(SIGTERM, m_oldTerm);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool m_active = false;
    sighandler_t m_oldInt = SIG_DFL;
    sighandler_t m_oldTerm = SIG_DFL;
};

} // namespace

std::optional<QByteArray> ReadPasswordLine(int descriptor)
{
    char chunk[512];
    QByteArray line;
    // Room enough from the start, so that no copy of the password is left behind by a growth.
    line.reserve(MaxPasswordBytes + qsizetype(sizeof chunk));
    bool readAny = false;
    for (;;) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of input and any other error stops the loop; either way, what was read is
        // kept.
        if (got <= 0)
            break;
        readAny = true;
        const auto* end = static_cast<const char*>(std::memchr(chunk, '\n', size_t(got)));
        line.append(chunk, end ? end - chunk : got);
        std::fill(std::begin(chunk), std::end(chunk), '\0');
        // With 4096 bytes and no newline yet reading goes on; once a 4097th byte arrives, the line
        // is wiped and refused.
        if (line.size() > MaxPasswordBytes) {
            std::fill(line.begin(), line.end(), '\0');
            return std::nullopt;
        }
        if (end)
            break;
    }
    // An empty line still counts as read; only immediate end of input gives nullopt.
    if (!readAny)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::optional<QString> TerminalPasswordPrompt::askPassword()
{
    const QByteArray prompt = QStringLiteral("パスワード：").toLocal8Bit();
    if (write(STDERR_FILENO, prompt.constData(), static_cast<size_t>(prompt.size())) < 0)
        return std::nullopt;
    std::optional<QByteArray> typed;
    {
        const EchoOff echoOff;
        typed = ReadPasswordLine(STDIN_FILENO);
    }
    if (!typed)
        return std::nullopt;
    const QString password = QString::fromLocal8Bit(*typed);
    std::fill(typed->begin(), typed->end(), '\0');
    return password;
}
