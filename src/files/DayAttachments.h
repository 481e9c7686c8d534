#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The attachment folder of one day: the data folder's sub-folder "YYYY_MM_DD". Files attached
// to the day are plain copies inside it; the folder normally exists only while it holds
// something.
class DayAttachments
{
public:
    DayAttachments(const QString& dataFolder, QDate day);

    const QString& folder() const { return m_folder; }

    // The number of entries directly inside the folder, files and sub-folders alike, leaving
    // out hidden ones (names starting with "."); 0 when the folder cannot be listed.
    int count() const;
    // Removes the folder when it holds nothing at all; one holding anything, hidden entries
    // included, stays. False when no folder was removed.
    bool removeIfEmpty();

    // Creates the folder unless it is there already; false when it cannot be made.
    bool makeFolder() const;

    // Copies `files` (paths in the file system's bytes) in order into the folder under their
    // own names, replacing a file of the same name, and stops at the first copy that fails.
    // Returns how many were copied.
    qsizetype copyIn(const QList<QByteArray>& files) const;

private:
    QString m_folder;
};
