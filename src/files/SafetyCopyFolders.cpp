#include "files/SafetyCopyFolders.h"

#include "files/FolderListing.h"

#include <QFile>

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
}

QString SafetyCopyRoot(const QString& dataHome)
{
    if (dataHome.isEmpty())
        return {};
    return dataHome + QStringLiteral("/Velquist/safety");
}

QString SafetyCopyFolderName(QDate day)
{
    return day.toString(kDayFormat);
}

QDate SafetyCopyDayOf(const QString& name)
{
    const QDate day = QDate::fromString(name, kDayFormat);
    // Only the exact form the program writes: no other spelling of the same day.
    return day.isValid() && SafetyCopyFolderName(day) == name ? day : QDate();
}

QMap<QDate, QString> ListSafetyCopies(const QString& root)
{
    QMap<QDate, QString> copies;
    FolderListing listing(QFile::encodeName(root));
    while (listing.isOpen() && listing.next()) {
        const QDate day = SafetyCopyDayOf(QString::fromLatin1(listing.name()));
        if (listing.isFolder() && day.isValid())
            copies.insert(day, QFile::decodeName(listing.path()));
    }
    return copies;
}
