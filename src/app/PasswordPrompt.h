#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Asks for the login password when the command line needs it; replaceable for tests.
class PasswordPrompt
{
public:
    virtual ~PasswordPrompt() = default;
    // The typed password, or nullopt when nothing could be read.
    virtual std::optional<QString> askPassword() = 0;
};

// Asks on the terminal: the prompt goes to standard error, the line is read from standard
// input, and when that is a terminal the typed characters are not echoed. Without a terminal
// (a pipe) the first line of the input is the password.
class TerminalPasswordPrompt final : public PasswordPrompt
{
public:
    std::optional<QString> askPassword() override;
};

// Longer lines are not passwords anyone types; reading stops there.
constexpr qsizetype MaxPasswordBytes = 4096;

// One line from `descriptor` without its line break (LF or CR LF), read a block at a time, so
// it may read past the line; nullopt at once at end of input, and for a line longer than
// MaxPasswordBytes, which is not read to its end.
std::optional<QByteArray> ReadPasswordLine(int descriptor);
