/*
 * Seals the diary's SQLite image into a single file whose header carries a random data key wrapped
 * by a password-derived key, and checks such headers before any key is derived. Argon2id, run
 * under limits stored in the header, turns the password into a key that wraps the data key. The
 * data key then seals the image as a secretstream of 64 KiB chunks. SealedFileParts::read checks
 * layout, checksum, limits and exact size; DiarySeal::open then unwraps the key and UnsealDiary
 * pulls the chunks. A new password rewraps only the key block and rewrites the checksum, because
 * the chunks are not bound to the key block.
 */
#include "store/SealedDiary.h"

#include <QtEndian>

#include <sodium.h>

#include <atomic>
#include <cstring>
#include <utility>

namespace {

// The layout of the header; doc/sealed-diary-format.md tells the same in words.
constexpr char Magic[] = "VQSEALED";
// The magic's eight characters, without the string literal's terminating NUL.
constexpr qsizetype MagicBytes = 8;
constexpr quint32 FormatVersion = 1;
constexpr qsizetype VersionAt = 8;
// File offsets: magic 0–7, version 8–11, key block from 12 for 108 bytes.
constexpr qsizetype KeyBlockAt = 12;
// Inside the key block.
constexpr qsizetype AlgorithmAt = 0;
constexpr qsizetype OpsLimitAt = 4;
constexpr qsizetype MemLimitAt = 12;
constexpr qsizetype SaltAt = 20;
// With libsodium's 16-byte salt and 24-byte nonce, the nonce starts at 36 and the wrapped key at
// 60; its 32 bytes and 16-byte tag end the block at 108, as the assertion checks.
constexpr qsizetype KeyNonceAt = SaltAt + crypto_pwhash_SALTBYTES;
constexpr qsizetype WrappedKeyAt = KeyNonceAt + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
static_assert(WrappedKeyAt + DiaryKey::Bytes + crypto_aead_xchacha20poly1305_ietf_ABYTES ==
              SealedKeyBlock::Bytes);
// After the key block.
constexpr qsizetype ChunkBytesAt = KeyBlockAt + SealedKeyBlock::Bytes;
// The key block ends at 119, so the chunk size sits at 120, the image size at 124, the 24-byte
// stream header at 132 and the 32-byte checksum at 156, which puts the body at 188.
constexpr qsizetype ImageBytesAt = ChunkBytesAt + 4;
constexpr qsizetype StreamHeaderAt = ImageBytesAt + 8;
constexpr qsizetype ChecksumAt = StreamHeaderAt + crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr qsizetype ChecksumBytes = 32;
constexpr qsizetype BodyAt = ChecksumAt + ChecksumBytes;
static_assert(BodyAt == SealedHeaderBytes);

// Plain bytes per chunk; each sealed chunk adds the 17-byte secretstream overhead.
constexpr quint32 ChunkBytes = 1 << 16;
constexpr qsizetype ChunkOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;

// Limits beyond these come from a damaged or hostile header, never from us: refused before any
// memory is taken for them.
constexpr quint64 MaxOpsLimit = crypto_pwhash_OPSLIMIT_SENSITIVE * 4;
constexpr quint64 MaxMemLimit = quint64(4) << 30;
// SQLite's own limit on a database's size is far below this; it keeps the size sums in range.
constexpr quint64 MaxImageBytes = quint64(1) << 46;

// Process-wide and read by each wrap; atomic, so setting it and reading it from different threads
// does not race.
std::atomic<KeyDerivationCost> derivationCost{KeyDerivationCost::Moderate};

bool sodiumReady()
{
    // A function-local static, so sodium_init runs once; a negative result, its failure, keeps
    // this false for the whole process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* bytesOf(const QByteArray& data, qsizetype at = 0)
{
    return reinterpret_cast<const unsigned char*>(data.constData()) + at;
}

unsigned char* writableBytesOf(QByteArray& data, qsizetype at = 0)
{
    return reinterpret_cast<unsigned char*>(data.data()) + at;
}

void putU32(QByteArray& data, qsizetype at, quint32 value)
{
    qToLittleEndian(value, writableBytesOf(data, at));
}

void putU64(QByteArray& data, qsizetype at, quint64 value)
{
    qToLittleEndian(value, writableBytesOf(data, at));
}

quint32 u32At(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytesOf(data, at));
}

quint64 u64At(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint64>(bytesOf(data, at));
}

// The magic and the version, which every other part is bound to.
QByteArray fixedStart()
{
    // Twelve zero bytes, then the magic and the version in little-endian.
    QByteArray start(KeyBlockAt, '\0');
    std::memcpy(start.data(), Magic, MagicBytes);
    putU32(start, VersionAt, FormatVersion);
    return start;
}

// What the wrapped key is bound to: the start and the derivation's limits and salt.
QByteArray keyBlockAssociatedData(const QByteArray& keyBlock)
{
    // Binds the algorithm, limits and salt (block bytes 0–35), so changing any of them makes the
    // unwrap fail.
    return fixedStart() + keyBlock.left(KeyNonceAt);
}

// What every chunk is bound to: the start, the chunk and image sizes and the stream header. Not
// the key block, so that a new password replaces the key block alone.
QByteArray chunkAssociatedData(const QByteArray& header)
{
    // Bytes 0–11 and 120–155 of the header: the magic, version, sizes and stream header.
    return header.left(KeyBlockAt) + header.mid(ChunkBytesAt, ChecksumAt - ChunkBytesAt);
}

QByteArray checksumOf(const QByteArray& header)
{
    QByteArray sum(ChecksumBytes, '\0');
    // BLAKE2b with no key over bytes 0–155, key block included, so any changed header byte before
    // the checksum fails the check.
    crypto_generichash(writableBytesOf(sum), ChecksumBytes, bytesOf(header), ChecksumAt, nullptr,
                       0);
    return sum;
}

qsizetype chunkCount(quint64 imageBytes)
{
    // Rounds up, and an empty image still gets one chunk to carry the final tag: 0 → 1, 65536 → 1,
    // 65537 → 2.
    return imageBytes == 0 ? 1 : qsizetype((imageBytes + ChunkBytes - 1) / ChunkBytes);
}

} // namespace

DiaryFileKind KindOfDiaryFile(const QByteArray& start)
{
    // SQLite's 16-byte header string with its NUL; fromRawData keeps the NUL among the compared
    // bytes, so a start shorter than 16 bytes is never Plain.
    if (start.startsWith(QByteArray::fromRawData("SQLite format 3\0", 16)))
        return DiaryFileKind::Plain;
    if (start.startsWith(QByteArray::fromRawData(Magic, MagicBytes)))
        return DiaryFileKind::Sealed;
    return DiaryFileKind::Neither;
}

void SetKeyDerivationCost(KeyDerivationCost cost)
{
    derivationCost = cost;
}

std::optional<DiaryKey> DiaryKey::allocate()
{
    if (!sodiumReady())
        return std::nullopt;
    // sodiumReady must succeed before sodium_malloc is used.
    DiaryKey key;
    // Guarded pages, locked in memory and wiped by sodium_free.
    key.m_bytes = static_cast<unsigned char*>(sodium_malloc(Bytes));
    if (!key.m_bytes)
        return std::nullopt;
    return key;
}

std::optional<DiaryKey> DiaryKey::random()
{
    std::optional<DiaryKey> key = allocate();
    if (key)
        randombytes_buf(key->m_bytes, Bytes);
    return key;
}

// The source is left null, so its destructor frees nothing.
DiaryKey::DiaryKey(DiaryKey&& other) noexcept : m_bytes(std::exchange(other.m_bytes, nullptr)) {}

DiaryKey& DiaryKey::operator=(DiaryKey&& other) noexcept
{
    // Without this guard a self-move would free the key's own bytes and then keep the freed
    // pointer.
    if (this != &other) {
        sodium_free(m_bytes);
        m_bytes = std::exchange(other.m_bytes, nullptr);
    }
    return *this;
}

DiaryKey::~DiaryKey()
{
    sodium_free(m_bytes);
}

std::optional<DiaryKey> SealedKeyBlock::derive(const QString& password, const QByteArray& block,
                                               SealFailure& failure)
{
    // Preset so that every early return, a failed crypto_pwhash included, reports NoMemory.
    failure = SealFailure::NoMemory;
    std::optional<DiaryKey> derived = DiaryKey::allocate();
    if (!derived)
        return std::nullopt;
    // The password as UTF-16 code units, as the login verifier takes it.
    QByteArray secret(reinterpret_cast<const char*>(password.utf16()),
                      password.size() * qsizetype(sizeof(char16_t)));
    // The salt, limits and algorithm come from `block`, so an unwrap uses the cost stored in the
    // file, not the current setting.
    const int result =
        crypto_pwhash(derived->m_bytes, DiaryKey::Bytes, secret.constData(), quint64(secret.size()),
                      bytesOf(block, SaltAt), u64At(block, OpsLimitAt),
                      size_t(u64At(block, MemLimitAt)), int(u32At(block, AlgorithmAt)));
    // The password copy is wiped whether the derivation succeeded or not.
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (result != 0)
        return std::nullopt;
    failure = SealFailure::None;
    return derived;
}

std::optional<SealedKeyBlock> SealedKeyBlock::wrap(const DiaryKey& key, const QString& password)
{
    if (!sodiumReady())
        return std::nullopt;
    const bool lowest = derivationCost == KeyDerivationCost::Lowest;
    // Algorithm, limits, salt and nonce must be in the block before derive and
    // keyBlockAssociatedData read them.
    QByteArray block(Bytes, '\0');
    putU32(block, AlgorithmAt, crypto_pwhash_ALG_ARGON2ID13);
    putU64(block, OpsLimitAt,
           lowest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_MODERATE);
    putU64(block, MemLimitAt,
           lowest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_MODERATE);
    randombytes_buf(writableBytesOf(block, SaltAt), crypto_pwhash_SALTBYTES);
    randombytes_buf(writableBytesOf(block, KeyNonceAt),
                    crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    SealFailure failure = SealFailure::None;
    const std::optional<DiaryKey> passwordKey = derive(password, block, failure);
    if (!passwordKey)
        return std::nullopt;
    const QByteArray associated = keyBlockAssociatedData(block);
    // Writes the 32-byte ciphertext and its 16-byte tag into the block's last 48 bytes.
    crypto_aead_xchacha20poly1305_ietf_encrypt(writableBytesOf(block, WrappedKeyAt), nullptr,
                                               key.bytes(), DiaryKey::Bytes, bytesOf(associated),
                                               quint64(associated.size()), nullptr,
                                               bytesOf(block, KeyNonceAt), passwordKey->bytes());
    return SealedKeyBlock(block);
}

std::optional<DiaryKey> SealedKeyBlock::unwrap(const QString& password, SealFailure& failure) const
{
    // When derivation fails, derive has already set `failure`.
    const std::optional<DiaryKey> passwordKey = derive(password, m_bytes, failure);
    if (!passwordKey)
        return std::nullopt;
    std::optional<DiaryKey> key = DiaryKey::allocate();
    if (!key) {
        failure = SealFailure::NoMemory;
        return std::nullopt;
    }
    const QByteArray associated = keyBlockAssociatedData(m_bytes);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            key->m_bytes, nullptr, nullptr, bytesOf(m_bytes, WrappedKeyAt),
            DiaryKey::Bytes + crypto_aead_xchacha20poly1305_ietf_ABYTES, bytesOf(associated),
            quint64(associated.size()), bytesOf(m_bytes, KeyNonceAt), passwordKey->bytes()) != 0) {
        // A password that derives another key fails authentication here, and so does a block whose
        // bound bytes changed.
        failure = SealFailure::WrongPassword;
        return std::nullopt;
    }
    failure = SealFailure::None;
    return key;
}

std::optional<SealedFileParts> SealedFileParts::read(const QByteArray& file, SealFailure& failure)
{
    // Only the first 188 bytes are examined; the full size checks the chunk count.
    return read(file.left(BodyAt), file.size(), failure);
}

std::optional<SealedFileParts> SealedFileParts::read(const QByteArray& start, qint64 fileSize,
                                                     SealFailure& failure)
{
    if (KindOfDiaryFile(start) != DiaryFileKind::Sealed) {
        // A non-empty file shorter than the magic that matches its start is Truncated, e.g. a
        // 5-byte file holding the magic's first five bytes; an empty file or other bytes give
        // NotSealed.
        failure = fileSize < MagicBytes && QByteArray(Magic).startsWith(start) && fileSize > 0
                      ? SealFailure::Truncated
                      : SealFailure::NotSealed;
        return std::nullopt;
    }
    // The version is read before the whole header is required, so a newer file with a shorter
    // header reports NewerVersion rather than Truncated.
    if (fileSize < KeyBlockAt || start.size() < KeyBlockAt) {
        failure = SealFailure::Truncated;
        return std::nullopt;
    }
    // A newer version may lay out everything after the version differently.
    if (u32At(start, VersionAt) > FormatVersion) {
        failure = SealFailure::NewerVersion;
        return std::nullopt;
    }
    if (fileSize < BodyAt || start.size() < BodyAt) {
        failure = SealFailure::Truncated;
        return std::nullopt;
    }
    if (!sodiumReady()) {
        failure = SealFailure::NoMemory;
        return std::nullopt;
    }
    const QByteArray header = start.left(BodyAt);
    // A version below 1 counts as Damaged; the checksum is compared in constant time.
    if (u32At(header, VersionAt) != FormatVersion ||
        sodium_memcmp(checksumOf(header).constData(), header.constData() + ChecksumAt,
                      ChecksumBytes) != 0) {
        failure = SealFailure::Damaged;
        return std::nullopt;
    }
    SealedFileParts parts;
    parts.keyBlock = SealedKeyBlock(header.mid(KeyBlockAt, SealedKeyBlock::Bytes));
    parts.chunkBytes = u32At(header, ChunkBytesAt);
    parts.imageBytes = u64At(header, ImageBytesAt);
    parts.streamHeader = header.mid(StreamHeaderAt, ChecksumAt - StreamHeaderAt);
    const QByteArray& block = parts.keyBlock.bytes();
    const quint64 ops = u64At(block, OpsLimitAt);
    const quint64 memory = u64At(block, MemLimitAt);
    // These bounds are checked before derive takes memory for the limits; any chunk size other
    // than 65536 is refused.
    if (u32At(block, AlgorithmAt) != crypto_pwhash_ALG_ARGON2ID13 ||
        ops < crypto_pwhash_OPSLIMIT_MIN || ops > MaxOpsLimit ||
        memory < crypto_pwhash_MEMLIMIT_MIN || memory > MaxMemLimit ||
        parts.chunkBytes != ChunkBytes || parts.imageBytes > MaxImageBytes) {
        failure = SealFailure::Damaged;
        return std::nullopt;
    }
    // E.g. 100000 image bytes: two chunks, so 188 + 100000 + 2 × 17 = 100222 bytes.
    const qint64 expected =
        BodyAt + qint64(parts.imageBytes) + chunkCount(parts.imageBytes) * ChunkOverhead;
    if (fileSize != expected) {
        // A short file was cut off; a long one has trailing bytes, which count as damage.
        failure = fileSize < expected ? SealFailure::Truncated : SealFailure::Damaged;
        return std::nullopt;
    }
    failure = SealFailure::None;
    return parts;
}

std::optional<DiarySeal> DiarySeal::make(const QString& password)
{
    std::optional<DiaryKey> key = DiaryKey::random();
    if (!key)
        return std::nullopt;
    std::optional<SealedKeyBlock> block = SealedKeyBlock::wrap(*key, password);
    if (!block)
        return std::nullopt;
    // The key moves into a shared_ptr, so every copy of the seal uses the one locked buffer.
    return DiarySeal{std::make_shared<const DiaryKey>(std::move(*key)), std::move(*block)};
}

std::optional<DiarySeal> DiarySeal::open(const SealedKeyBlock& keyBlock, const QString& password,
                                         SealFailure& failure)
{
    std::optional<DiaryKey> key = keyBlock.unwrap(password, failure);
    if (!key)
        return std::nullopt;
    // The block is kept as given, so later saves reuse it and derive no key.
    return DiarySeal{std::make_shared<const DiaryKey>(std::move(*key)), keyBlock};
}

std::optional<DiarySeal> DiarySeal::rewrapped(const QString& password) const
{
    std::optional<SealedKeyBlock> block = SealedKeyBlock::wrap(*key, password);
    if (!block)
        return std::nullopt;
    // The new seal shares this one's key; only the block differs, so sealed chunks stay readable.
    return DiarySeal{key, std::move(*block)};
}

QByteArray SealDiary(const QByteArray& image, const SealedKeyBlock& keyBlock, const DiaryKey& key)
{
    // Called only for sodium_init's effect; the result is not checked here.
    sodiumReady();
    const qsizetype chunks = chunkCount(quint64(image.size()));
    // The exact final size: header, image, and one overhead per chunk.
    QByteArray file(BodyAt + image.size() + chunks * ChunkOverhead, Qt::Uninitialized);
    std::memcpy(file.data(), fixedStart().constData(), KeyBlockAt);
    std::memcpy(file.data() + KeyBlockAt, keyBlock.bytes().constData(), SealedKeyBlock::Bytes);
    putU32(file, ChunkBytesAt, ChunkBytes);
    putU64(file, ImageBytesAt, quint64(image.size()));
    crypto_secretstream_xchacha20poly1305_state state;
    // Writes a fresh stream header into the file; the checksum is taken after it because it covers
    // these bytes.
    crypto_secretstream_xchacha20poly1305_init_push(&state, writableBytesOf(file, StreamHeaderAt),
                                                    key.bytes());
    const QByteArray sum = checksumOf(file);
    std::memcpy(file.data() + ChecksumAt, sum.constData(), ChecksumBytes);
    // Taken after the sizes and stream header are written, so it matches what UnsealDiary rebuilds
    // from the stored header.
    const QByteArray associated = chunkAssociatedData(file);

    qsizetype in = 0;
    qsizetype out = BodyAt;
    for (qsizetype chunk = 0; chunk < chunks; ++chunk) {
        // For an empty image the single chunk has length 0 and still carries the final tag.
        const qsizetype length = qMin<qsizetype>(ChunkBytes, image.size() - in);
        const bool last = chunk == chunks - 1;
        // E.g. 100000 bytes: chunk 0 seals 65536 bytes into 65553 at offset 188, and chunk 1 seals
        // 34464 with the final tag.
        crypto_secretstream_xchacha20poly1305_push(
            &state, writableBytesOf(file, out), nullptr, bytesOf(image, in), quint64(length),
            bytesOf(associated), quint64(associated.size()),
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        in += length;
        out += length + ChunkOverhead;
    }
    sodium_memzero(&state, sizeof state);
    return file;
}

std::optional<QByteArray> UnsealDiary(const QByteArray& file, const DiaryKey& key,
                                      SealFailure& failure)
{
    // The header and the exact size are checked first, so every chunk read below stays inside
    // `file`.
    const std::optional<SealedFileParts> parts = SealedFileParts::read(file, failure);
    if (!parts)
        return std::nullopt;
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, bytesOf(parts->streamHeader),
                                                        key.bytes()) != 0) {
        failure = SealFailure::Damaged;
        return std::nullopt;
    }
    // Rebuilt from the file's own header, so a changed size or stream header fails the first pull.
    const QByteArray associated = chunkAssociatedData(file.left(BodyAt));
    QByteArray image(qsizetype(parts->imageBytes), Qt::Uninitialized);
    const qsizetype chunks = chunkCount(parts->imageBytes);
    qsizetype in = BodyAt;
    qsizetype out = 0;
    for (qsizetype chunk = 0; chunk < chunks; ++chunk) {
        // Each pull reads the chunk plus its 17-byte overhead.
        const qsizetype length = qMin<qsizetype>(ChunkBytes, image.size() - out);
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, writableBytesOf(image, out), nullptr, &tag, bytesOf(file, in),
                quint64(length + ChunkOverhead), bytesOf(associated),
                quint64(associated.size())) != 0 ||
            (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) != (chunk == chunks - 1)) {
            // Partly decrypted data is wiped before the failure is returned.
            sodium_memzero(image.data(), size_t(image.size()));
            sodium_memzero(&state, sizeof state);
            failure = SealFailure::Damaged;
            return std::nullopt;
        }
        in += length + ChunkOverhead;
        out += length;
    }
    sodium_memzero(&state, sizeof state);
    failure = SealFailure::None;
    return image;
}

QByteArray ReplaceKeyBlock(const QByteArray& file, const SealedKeyBlock& keyBlock)
{
    // Expects a file at least as long as the header; the copy is changed, and `file` stays as it
    // was.
    QByteArray replaced = file;
    std::memcpy(replaced.data() + KeyBlockAt, keyBlock.bytes().constData(), SealedKeyBlock::Bytes);
    // The checksum covers the key block, so it is recomputed; the chunks are not bound to the key
    // block and still open with the same data key.
    const QByteArray sum = checksumOf(replaced);
    std::memcpy(replaced.data() + ChecksumAt, sum.constData(), ChecksumBytes);
    return replaced;
}
