#pragma once

#include "store/MemoryDatabase.h"
#include "store/SealOutcome.h"
#include "store/SealedDiary.h"

#include <QByteArray>
#include <QString>

#include <memory>

// An encrypted diary opened with its password: what seals it (its data key and key block) and
// its database, decrypted into memory (MemoryDatabase), which every connection of the diary
// shares. The diary object holds one while it is open and seals it to its file after every
// committed write.
class UnlockedDiary
{
public:
    // The diary in the sealed file `file` (its bytes), opened with `seal` (the key a password
    // opened: the diary's own, or a backup's); nullptr with the reason in `outcome` when it does
    // not open.
    static std::shared_ptr<const UnlockedDiary> open(const QByteArray& file, const DiarySeal& seal,
                                                     SealOutcome& outcome);
    // A plain database image, to be sealed under `seal` from now on.
    static std::shared_ptr<const UnlockedDiary> ofImage(QByteArrayView image, DiarySeal seal,
                                                        SealOutcome& outcome);

    const DiarySeal& seal() const { return m_seal; }
    const MemoryDatabase& database() const { return *m_database; }
    // The same database under another seal of the same key (a new password).
    std::shared_ptr<const UnlockedDiary> withSeal(DiarySeal seal) const;

    // The sealed file of the database as it is now; empty with SQLite's code in `code` when the
    // database could not be read.
    QByteArray sealedFile(int& code) const;
    // The database put back as the sealed file `file` holds it (after a failed write, the file
    // that stayed); false when the file does not open under this seal.
    bool reloadFrom(const QByteArray& file) const;

private:
    UnlockedDiary(DiarySeal seal, std::shared_ptr<MemoryDatabase> database)
        : m_seal(std::move(seal)), m_database(std::move(database))
    {
    }

    DiarySeal m_seal;
    std::shared_ptr<MemoryDatabase> m_database;
};
