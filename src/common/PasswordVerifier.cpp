#include "common/PasswordVerifier.h"

#include <QByteArray>

#include <sodium.h>

namespace {

PasswordCost chosenCost = PasswordCost::Interactive;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's UTF-16 code units, little-endian: an exact image of what was typed, where
// UTF-8 would fold unpaired surrogates into one replacement character.
QByteArray passwordBytes(const QString& password)
{
    QByteArray bytes;
    bytes.reserve(password.size() * 2);
    for (const QChar unit : password) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

} // namespace

void SetPasswordCost(PasswordCost cost)
{
    chosenCost = cost;
}

std::optional<QString> MakePasswordVerifier(const QString& password)
{
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray bytes = passwordBytes(password);
    const bool lowest = chosenCost == PasswordCost::Lowest;
    char verifier[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(
            verifier, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            lowest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
            lowest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QString::fromLatin1(verifier);
}

bool IsPasswordVerifier(const QString& word)
{
    return word.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool PasswordMatches(const QString& verifier, const QString& typed)
{
    if (!sodiumReady())
        return false;
    // libsodium reads the verifier as a zero-ended ASCII string of fewer than STRBYTES bytes;
    // anything else (an edited settings file) is no verifier at all.
    if (verifier.isEmpty() || verifier.size() >= crypto_pwhash_STRBYTES)
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    for (qsizetype i = 0; i < verifier.size(); ++i) {
        const char16_t unit = verifier[i].unicode();
        if (unit == 0 || unit > 0x7F)
            return false;
        stored[i] = static_cast<char>(unit);
    }
    const QByteArray bytes = passwordBytes(typed);
    return crypto_pwhash_str_verify(stored, bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
