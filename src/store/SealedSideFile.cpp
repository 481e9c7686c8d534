/*
 * Seals and opens the small side files of an encrypted diary with libsodium's XChaCha20-Poly1305
 * AEAD, under a subkey derived from the diary's data key through crypto_kdf. A sealed file is laid
 * out as an 8-byte magic, a 4-byte little-endian version, a random nonce at offset 12, then the
 * ciphertext with its tag at the end. The bytes before the nonce, followed by the file's UTF-8
 * name, are authenticated as associated data. A changed header, or opening under another name,
 * therefore fails. Each call to SealSideFile draws a fresh nonce, so sealing the same bytes twice
 * gives different output.
 */
#include "store/SealedSideFile.h"

#include <QtEndian>

#include <sodium.h>

#include <cstring>

namespace {

constexpr char Magic[] = "VQSEALSF";
constexpr qsizetype MagicBytes = 8;
constexpr quint32 FormatVersion = 1;
constexpr qsizetype NonceAt = 12;
// With a 24-byte nonce the body starts at byte 36; with the 16-byte tag, 10 plain bytes seal to 62
// bytes.
constexpr qsizetype BodyAt = NonceAt + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype TagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The side files' key is derived from the data key, so that no key seals two kinds of thing.
constexpr quint64 SubkeyId = 1;
constexpr char SubkeyContext[crypto_kdf_CONTEXTBYTES + 1] = "VQsidefl";

// Holds the derived subkey for one call and wipes it on destruction; copies are deleted so no
// unwiped duplicate is left behind.
struct SideKey
{
    unsigned char bytes[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    explicit SideKey(const DiaryKey& key)
    {
        crypto_kdf_derive_from_key(bytes, sizeof bytes, SubkeyId, SubkeyContext, key.bytes());
    }
    ~SideKey() { sodium_memzero(bytes, sizeof bytes); }
    SideKey(const SideKey&) = delete;
    SideKey& operator=(const SideKey&) = delete;
};

// Reads the first NonceAt bytes of `start`, so the caller must already have written or checked
// them.
QByteArray associatedData(QByteArrayView start, const QString& name)
{
    return start.first(NonceAt).toByteArray() + name.toUtf8();
}

const unsigned char* bytesOf(QByteArrayView data, qsizetype at = 0)
{
    return reinterpret_cast<const unsigned char*>(data.data()) + at;
}

} // namespace

bool IsSealedSideFile(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(Magic, MagicBytes));
}

QByteArray SealSideFile(QByteArrayView plain, const DiaryKey& key, const QString& name)
{
    if (sodium_init() < 0)
        return {};
    // The tag is written straight after the ciphertext, filling the last TagBytes of this buffer.
    QByteArray sealed(BodyAt + plain.size() + TagBytes, '\0');
    std::memcpy(sealed.data(), Magic, MagicBytes);
    qToLittleEndian(FormatVersion, sealed.data() + MagicBytes);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out + NonceAt, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    // Built only after the magic and version are in place, since it reads them back from `sealed`.
    const QByteArray associated = associatedData(sealed, name);
    const SideKey sideKey(key);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + BodyAt, nullptr, bytesOf(plain), quint64(plain.size()), bytesOf(associated),
        quint64(associated.size()), nullptr, out + NonceAt, sideKey.bytes);
    return sealed;
}

std::optional<QByteArray> OpenSideFile(QByteArrayView sealed, const DiaryKey& key,
                                       const QString& name)
{
    // The size test guarantees the version, nonce and tag lie inside `sealed` before any of them
    // is read; the version is tested after it.
    if (sodium_init() < 0 || !IsSealedSideFile(sealed) || sealed.size() < BodyAt + TagBytes ||
        qFromLittleEndian<quint32>(sealed.data() + MagicBytes) != FormatVersion)
        return std::nullopt;
    // Ciphertext length is the size minus 36 header bytes and 16 tag bytes, so the smallest valid
    // file, 52 bytes, opens to an empty array.
    QByteArray plain(sealed.size() - BodyAt - TagBytes, '\0');
    const QByteArray associated = associatedData(sealed, name);
    const SideKey sideKey(key);
    // The length passed includes the tag. A nonzero result means the key, a byte or the name
    // differs, and the partly filled buffer is dropped.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), nullptr, nullptr,
            bytesOf(sealed, BodyAt), quint64(sealed.size() - BodyAt), bytesOf(associated),
            quint64(associated.size()), bytesOf(sealed, NonceAt), sideKey.bytes) != 0)
        return std::nullopt;
    return plain;
}
