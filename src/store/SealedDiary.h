#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// An encrypted diary is one sealed file, still called Velquist.db3: a header that holds the
// random data key wrapped by a key derived from the password (Argon2id), then the SQLite image
// in XChaCha20-Poly1305 secretstream chunks. doc/sealed-diary-format.md describes every byte.

// What a diary file holds, told from its first bytes.
enum class DiaryFileKind
{
    Plain,   // an SQLite database
    Sealed,  // ours, encrypted
    Neither, // anything else (an empty file included)
};
DiaryFileKind KindOfDiaryFile(const QByteArray& start);
// How many first bytes KindOfDiaryFile needs.
constexpr qsizetype DiaryFileKindBytes = 16;
// The header of a sealed file, before the first chunk.
constexpr qsizetype SealedHeaderBytes = 188;

enum class SealFailure
{
    None,
    NotSealed,     // not one of our sealed files
    NewerVersion,  // sealed by a newer version of the format
    Truncated,     // ends before its final chunk
    Damaged,       // a changed byte, or bytes after the end
    WrongPassword, // the key block does not open with this password
    NoMemory,      // no locked memory for the key, or none for the key derivation
};

// The data key, in memory that is locked (never swapped out) and wiped when freed.
class DiaryKey
{
public:
    static constexpr int Bytes = 32;
    // A fresh random key; nullopt when no locked memory could be had.
    static std::optional<DiaryKey> random();
    DiaryKey(DiaryKey&& other) noexcept;
    DiaryKey& operator=(DiaryKey&& other) noexcept;
    ~DiaryKey();
    Q_DISABLE_COPY(DiaryKey)

    const unsigned char* bytes() const { return m_bytes; }

private:
    friend class SealedKeyBlock;
    DiaryKey() = default;
    static std::optional<DiaryKey> allocate();

    unsigned char* m_bytes = nullptr;
};

// How hard a password is made to guess, kept in the file so that a diary sealed with other
// limits still opens. The program seals with the moderate limits (a quarter of a GiB, about a
// second); tests that seal hundreds of diaries may ask for the lowest the algorithm allows.
enum class KeyDerivationCost
{
    Moderate,
    Lowest,
};
void SetKeyDerivationCost(KeyDerivationCost cost);

// The part of the header that a new password replaces: the derivation's limits and salt and the
// wrapped data key. Saves keep it as it is, so a save derives no key.
class SealedKeyBlock
{
public:
    static constexpr int Bytes = 108;

    // Wraps `key` for `password` with a fresh salt and the current cost.
    static std::optional<SealedKeyBlock> wrap(const DiaryKey& key, const QString& password);
    // Unwraps the data key; WrongPassword when `password` does not open it.
    std::optional<DiaryKey> unwrap(const QString& password, SealFailure& failure) const;

    const QByteArray& bytes() const { return m_bytes; }

private:
    friend struct SealedFileParts;
    explicit SealedKeyBlock(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    // The key the password derives under `block`'s limits and salt.
    static std::optional<DiaryKey> derive(const QString& password, const QByteArray& block,
                                          SealFailure& failure);
    QByteArray m_bytes;
};

// A sealed file's header, read and checked.
struct SealedFileParts
{
    SealedKeyBlock keyBlock{QByteArray()};
    quint32 chunkBytes = 0;
    quint64 imageBytes = 0;
    QByteArray streamHeader;

    // Checks the header of `file` (magic, version, its checksum, sane limits); the chunks are
    // checked only by UnsealDiary.
    static std::optional<SealedFileParts> read(const QByteArray& file, SealFailure& failure);
    // The same from the file's first bytes (SealedHeaderBytes, or all of a shorter file) and its
    // size, so that a file is checked without reading all of it.
    static std::optional<SealedFileParts> read(const QByteArray& start, qint64 fileSize,
                                               SealFailure& failure);
};

// What seals a diary: its data key and the key block that holds it wrapped for the password.
// Shared by whoever seals for the diary (its saves, the recovery copy, the phrase history).
struct DiarySeal
{
    std::shared_ptr<const DiaryKey> key;
    SealedKeyBlock keyBlock;

    // A fresh random key wrapped for `password`; nullopt when no locked memory could be had.
    static std::optional<DiarySeal> make(const QString& password);
    // The key `keyBlock` holds for `password`; WrongPassword when it does not open.
    static std::optional<DiarySeal> open(const SealedKeyBlock& keyBlock, const QString& password,
                                         SealFailure& failure);
    // The same key wrapped anew for `password` (a new password).
    std::optional<DiarySeal> rewrapped(const QString& password) const;
};

// The whole sealed file for `image`, under `key`, with `keyBlock` in its header. Every call
// starts a new stream, so no two saves share a nonce.
QByteArray SealDiary(const QByteArray& image, const SealedKeyBlock& keyBlock, const DiaryKey& key);

// The SQLite image in `file`; nullopt with the reason when the file does not open whole.
std::optional<QByteArray> UnsealDiary(const QByteArray& file, const DiaryKey& key,
                                      SealFailure& failure);

// The same sealed file with another key block (a new password): the chunks stay as they are.
QByteArray ReplaceKeyBlock(const QByteArray& file, const SealedKeyBlock& keyBlock);
