#pragma once

#include "common/DataFolder.h"

#include <QString>

#include <optional>

class Diary;
class PasswordPrompt;
class QTextStream;

// The diary a command (--export, --import, --encrypt, --decrypt, and any later one that reads or
// writes the diary) works on, found and opened the same way for each.

// The data folder named by --data (`given`), or the usual one in `documents`, checked to hold a
// regular database file. nullopt after telling why on `err`; the command then ends with
// ExitDataUnusable.
std::optional<DataFolder> CommandDataFolder(const QString& given, const QString& documents,
                                            QTextStream& err);

// Asks for the password through `prompt` where the diary needs one, and opens it with it: an
// encrypted diary is unlocked by it, a plain one with a login password set has it checked
// against the settings' verifier. Tells a refusal on `err` ("パスワードが違います。" for a wrong
// password) and returns its exit code; ExitDone when the command may go on. `typed`, when
// given, receives the password (empty when none was asked).
int OpenDiaryForCommand(Diary& diary, PasswordPrompt& prompt, QTextStream& err,
                        QString* typed = nullptr);
