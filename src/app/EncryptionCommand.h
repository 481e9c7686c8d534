#pragma once

#include <QString>

class PasswordPrompt;
class QTextStream;

// velquist --encrypt / --decrypt: turns the encryption of the data folder's diary on or off
// without windows (TurnEncryptionOn, TurnEncryptionOff). Turning it on needs the login password
// set in the settings and asks for it through `prompt` first; turning it off asks the diary's
// password, which stays the login password. While the program runs on the diary it is refused,
// and the program cannot start meanwhile: both take the single-instance lock named
// `instanceName`. One line on `out` when done, or the reason on `err`; returns the exit code
// (ExitCode). `dataFolder` is --data's, `documents` the folder holding the usual data folder.
int RunEncryptionCommand(bool encrypt, const QString& dataFolder, const QString& documents,
                         const QString& instanceName, PasswordPrompt& prompt, QTextStream& out,
                         QTextStream& err);
