#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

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

// The days from `first` to `last` whose attachment folder in `dataFolder` holds something, as
// the day's "ファイル表示" button counts it. Each day's folder is looked up by its own name, so
// the cost follows the length of the range and not the thousands of folders a data folder can
// hold. Nothing is removed.
QSet<QDate> ListAttachedDays(const QString& dataFolder, QDate first, QDate last);

// The DateIDs of the attachment folders in `dataFolder` whose year, month and day parts equal
// the given filters (an empty filter restricts nothing), in the order the folder lists them.
// Any folder with a ten-character name counts: its parts are the texts around the first two
// "_", so a name that is not a date gives a DateID that matches no row.
QStringList BuildAttachmentDateList(const QString& dataFolder, const QString& year,
                                    const QString& month, const QString& day);
