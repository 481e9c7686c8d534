/*
 * Opens a sealed diary into a shared in-memory database and seals it back. open() unseals the
 * file's bytes with the seal's key and hands the plain image to ofImage(), which loads it into a
 * MemoryDatabase. sealedFile() takes the database's current image and seals it with the key block
 * and key. reloadFrom() refills that same database from a file, and withSeal() gives a second
 * diary object the same database, so a reload through either one shows in both.
 */
#include "store/UnlockedDiary.h"

#include <sqlite3.h>

std::shared_ptr<const UnlockedDiary>
UnlockedDiary::open(const QByteArray& file, const DiarySeal& seal, SealOutcome& outcome)
{
    // Cleared first so that a reason left from an earlier call never survives a success.
    outcome = {};
    std::optional<QByteArray> image = UnsealDiary(file, *seal.key, outcome.failure);
    if (!image)
        return nullptr;
    std::shared_ptr<const UnlockedDiary> unlocked = ofImage(*image, seal, outcome);
    // The plain image goes to WipeBytes once the load is done, whether or not the load succeeded.
    WipeBytes(*image);
    return unlocked;
}

std::shared_ptr<const UnlockedDiary> UnlockedDiary::ofImage(QByteArrayView image, DiarySeal seal,
                                                            SealOutcome& outcome)
{
    outcome = {};
    std::shared_ptr<MemoryDatabase> database = MemoryDatabase::load(image, outcome.databaseCode);
    if (!database)
        return nullptr;
    return std::shared_ptr<const UnlockedDiary>(
        new UnlockedDiary(std::move(seal), std::move(database)));
}

std::shared_ptr<const UnlockedDiary> UnlockedDiary::withSeal(DiarySeal seal) const
{
    // Only the shared pointer is copied: both objects keep working on one database.
    return std::shared_ptr<const UnlockedDiary>(new UnlockedDiary(std::move(seal), m_database));
}

QByteArray UnlockedDiary::sealedFile(int& code) const
{
    const DatabaseImage image = m_database->image(code);
    if (image.isNull())
        return {};
    return SealDiary(image.view(), m_seal.keyBlock, *m_seal.key);
}

bool UnlockedDiary::reloadFrom(const QByteArray& file) const
{
    SealFailure failure = SealFailure::None;
    // The unseal reason is dropped here; the caller learns only false.
    std::optional<QByteArray> image = UnsealDiary(file, *m_seal.key, failure);
    if (!image)
        return false;
    // Success means fill() returned SQLITE_OK; the image is wiped on both outcomes.
    const bool filled = m_database->fill(*image) == SQLITE_OK;
    WipeBytes(*image);
    return filled;
}
