// The sealed form of an encrypted diary: what goes in comes out byte for byte under the right
// password, and every wrong password, cut, changed byte or foreign file is refused for its own
// reason without the image.
#include "store/SealedDiary.h"

#include <QRandomGenerator>
#include <QTest>

#include <sodium.h>

namespace {

// CJK characters, a space and ASCII letters; the wrong-password rows below differ from it in one
// letter or only in case.
const QString password = QStringLiteral("日記の鍵 key");

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // Fixed seed 7: every call returns the same bytes for a given size, so a failing row repeats
    // exactly.
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// A sealed file of `image` under a fresh key wrapped for `password`.
QByteArray sealed(const QByteArray& image)
{
    // Each call draws its own key and wraps it under `password`, the only password the callers of
    // this helper try.
    const std::optional<DiaryKey> key = DiaryKey::random();
    const std::optional<SealedKeyBlock> block = SealedKeyBlock::wrap(*key, password);
    return block ? SealDiary(image, *block, *key) : QByteArray();
}

// The image in `file` under `typed`, or the failure on the way.
std::optional<QByteArray> opened(const QByteArray& file, const QString& typed, SealFailure& failure)
{
    // Parsing, unwrapping and unsealing run in order, and each can write `failure`; the first
    // stage that comes back empty ends the chain with its reason. Unsealing takes the whole file
    // again, not only the parsed parts.
    const std::optional<SealedFileParts> parts = SealedFileParts::read(file, failure);
    if (!parts)
        return std::nullopt;
    const std::optional<DiaryKey> key = parts->keyBlock.unwrap(typed, failure);
    if (!key)
        return std::nullopt;
    return UnsealDiary(file, *key, failure);
}

} // namespace

// QTest::addColumn<SealFailure> and QFETCH need the enum registered as a Qt metatype.
Q_DECLARE_METATYPE(SealFailure)

class SealedDiaryTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other slot, so each wrap and unwrap uses the cheapest key derivation.
    void initTestCase() { SetKeyDerivationCost(KeyDerivationCost::Lowest); }

    void imagesComeBackWhole_data()
    {
        QTest::addColumn<qsizetype>("size");
        // Chunk edges: nothing, one byte, exactly one 65536-byte chunk, and 3 × 65536 + 4096 =
        // 200704 bytes, which is three whole chunks and part of a fourth.
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("one whole chunk") << qsizetype(65536);
        QTest::newRow("chunks and a part") << qsizetype(3 * 65536 + 4096);
    }
    void imagesComeBackWhole()
    {
        QFETCH(qsizetype, size);
        const QByteArray image = randomBytes(size);
        const QByteArray file = sealed(image);
        QCOMPARE(KindOfDiaryFile(file), DiaryFileKind::Sealed);
        // Starts at Damaged so that the comparison with None proves a successful open writes None
        // itself.
        SealFailure failure = SealFailure::Damaged;
        QCOMPARE(opened(file, password, failure), std::optional<QByteArray>(image));
        QCOMPARE(failure, SealFailure::None);
        // Nothing of the image shows in the file.
        if (size >= 64)
            QVERIFY(!file.contains(image.mid(size / 2, 32)));
    }

    void everySaveStartsANewStream()
    {
        const QByteArray image = randomBytes(1000);
        const std::optional<DiaryKey> key = DiaryKey::random();
        const std::optional<SealedKeyBlock> block = SealedKeyBlock::wrap(*key, password);
        QVERIFY(block);
        const QByteArray first = SealDiary(image, *block, *key);
        const QByteArray second = SealDiary(image, *block, *key);
        QCOMPARE(first.size(), second.size());
        // Same key, block and image, yet different bytes of equal length: each save brings fresh
        // randomness into its stream.
        QVERIFY(first != second);
        // The key block is kept as it was: a save derives no key.
        QVERIFY(first.contains(block->bytes()));
    }

    void aNewPasswordReplacesTheKeyBlockAlone()
    {
        const QByteArray image = randomBytes(70000);
        const std::optional<DiaryKey> key = DiaryKey::random();
        const std::optional<SealedKeyBlock> block = SealedKeyBlock::wrap(*key, password);
        const QByteArray file = SealDiary(image, *block, *key);
        const QString newPassword = QStringLiteral("新しい鍵");
        const std::optional<SealedKeyBlock> newBlock = SealedKeyBlock::wrap(*key, newPassword);
        QVERIFY(newBlock);
        const QByteArray rewrapped = ReplaceKeyBlock(file, *newBlock);
        QCOMPARE(rewrapped.size(), file.size());
        QCOMPARE(rewrapped.right(70000), file.right(70000)); // the days are not sealed again

        SealFailure failure = SealFailure::None;
        QCOMPARE(opened(rewrapped, newPassword, failure), std::optional<QByteArray>(image));
        // The old password now fails at unwrapping, and that overwrites the None left by the open
        // above.
        QVERIFY(!opened(rewrapped, password, failure));
        QCOMPARE(failure, SealFailure::WrongPassword);
    }

    void badFilesAreRefusedForTheirReason_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<SealFailure>("expected");
        // 3 × 65536 + 100 bytes gives three whole chunks and a short last one; every row alters a
        // copy of this one file.
        const QByteArray good = sealed(randomBytes(3 * 65536 + 100));
        const auto flipped = [&](qsizetype at) {
            QByteArray changed = good;
            changed[at] = char(changed[at] ^ 0x01);
            return changed;
        };
        QTest::newRow("wrong password")
            << good << QStringLiteral("日記の鍵 kez") << SealFailure::WrongPassword;
        QTest::newRow("password in other case")
            << good << QStringLiteral("日記の鍵 KEY") << SealFailure::WrongPassword;
        QTest::newRow("empty file") << QByteArray() << password << SealFailure::NotSealed;
        QTest::newRow("plain SQLite")
            << QByteArray("SQLite format 3\0rest", 20) << password << SealFailure::NotSealed;
        QTest::newRow("text file")
            << QByteArray("[SETUP]\nyear=2020\n") << password << SealFailure::NotSealed;
        // Unlike the empty file, four bytes of the magic count as a cut sealed file, not a foreign
        // one.
        QTest::newRow("cut in the magic") << good.left(4) << password << SealFailure::Truncated;
        QTest::newRow("cut in the header") << good.left(100) << password << SealFailure::Truncated;
        // 188 = 156 header bytes plus the 32-byte checksum at offset 156 (see the last test), so a
        // header with no chunk after it is still cut.
        QTest::newRow("cut after the header")
            << good.left(188) << password << SealFailure::Truncated;
        QTest::newRow("cut in a chunk")
            << good.left(good.size() / 2) << password << SealFailure::Truncated;
        QTest::newRow("last byte cut")
            << good.left(good.size() - 1) << password << SealFailure::Truncated;
        // An extra byte after a complete file is damage, not a cut.
        QTest::newRow("bytes after the end")
            << good + QByteArray("x") << password << SealFailure::Damaged;
        QTest::newRow("newer version") << [&] {
            QByteArray newer = good;
            // Byte 8 is the version: 2 is refused as newer, and 0 below is refused as damaged.
            newer[8] = 2;
            return newer;
        }() << password << SealFailure::NewerVersion;
        QTest::newRow("older version 0") << [&] {
            QByteArray older = good;
            older[8] = 0;
            return older;
        }() << password << SealFailure::Damaged;
        // Each part of the header, then the first, a middle and the last chunk.
        const QList<QPair<const char*, qsizetype>> places = {
            {"algorithm", 12},    {"limits", 20},           {"salt", 40},
            {"key nonce", 60},    {"wrapped key", 100},     {"chunk size", 121},
            {"image size", 124},  {"stream header", 140},   {"checksum", 160},
            {"first chunk", 200}, {"middle chunk", 100000}, {"last chunk tag", -1},
        };
        // -1 stands for the file's last byte, which lies in the final chunk's tag. Every flip at
        // these places is Damaged, and only a flipped magic byte at offset 0 reads as NotSealed.
        for (const auto& [name, at] : places) {
            QTest::addRow("flipped byte in the %s", name)
                << flipped(at < 0 ? good.size() - 1 : at) << password << SealFailure::Damaged;
        }
        QTest::newRow("flipped magic") << flipped(0) << password << SealFailure::NotSealed;
    }
    void badFilesAreRefusedForTheirReason()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        QFETCH(SealFailure, expected);
        SealFailure failure = SealFailure::None;
        QCOMPARE(opened(file, typed, failure), std::nullopt);
        QCOMPARE(failure, expected);
    }

    void aHeaderAskingForHugeLimitsIsRefusedBeforeDeriving()
    {
        // A header whose checksum was made anew around absurd limits: refused as damaged rather
        // than asking for terabytes.
        QByteArray file = sealed(randomBytes(10));
        // 12 + 12 + 7 = 31; writing 0x7f there makes the memory limit enormous.
        file[12 + 12 + 7] = char(0x7f); // the memory limit's highest byte
        // Rewrites the 32-byte libsodium generic hash of bytes 0–155 into 156–187, so the checksum
        // matches and only the limits can be refused.
        crypto_generichash(reinterpret_cast<unsigned char*>(file.data()) + 156, 32,
                           reinterpret_cast<const unsigned char*>(file.constData()), 156, nullptr,
                           0);
        SealFailure failure = SealFailure::None;
        // Only parsing runs here, so the refusal comes before any password is tried or any key is
        // derived.
        QVERIFY(!SealedFileParts::read(file, failure));
        QCOMPARE(failure, SealFailure::Damaged);
    }
};

QTEST_GUILESS_MAIN(SealedDiaryTest)
#include "tst_sealed_diary.moc"
