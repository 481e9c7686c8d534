#pragma once

#include <QString>

#include <optional>

// The login password is kept only as an Argon2id verifier string (libsodium, interactive
// limits): whoever reads the settings file learns nothing that opens the diary or, since
// people reuse passwords, anything else.

// The longest password the settings take, in UTF-16 code units.
constexpr qsizetype MaxPasswordLength = 254;

// What making a verifier costs. The program always uses the interactive limits; tests, which
// make hundreds, may choose the lowest the algorithm allows. A verifier carries its own limits,
// so checking one costs what making it did, whichever is set now.
enum class PasswordCost
{
    Interactive,
    Lowest
};
void SetPasswordCost(PasswordCost cost);

// A fresh verifier (random salt) for `password`; nullopt when libsodium could not start or
// could not get the memory the hash needs.
std::optional<QString> MakePasswordVerifier(const QString& password);

// True when `word` has the form of the verifiers made here. Any other non-empty `word` comes
// from the Windows version, whose reversible encoding cannot be checked.
bool IsPasswordVerifier(const QString& word);

// True only when `verifier` is a well-formed verifier made from exactly `typed`, code unit by
// code unit: letter case and blanks count. A damaged or foreign verifier matches nothing.
bool PasswordMatches(const QString& verifier, const QString& typed);
