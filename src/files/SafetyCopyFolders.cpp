#include "files/SafetyCopyFolders.h"

#include "files/TreeWalks.h"

#include <QFile>

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kKeptFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
const QString kKeptSuffix = QStringLiteral("-before-restore");
} // namespace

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

QString KeptDatabaseFolderName(const QDateTime& when, int attempt)
{
    const QString name = when.toString(kKeptFormat) + kKeptSuffix;
    return attempt <= 1 ? name : name + QLatin1Char('-') + QString::number(attempt);
}

QDate KeptDatabaseDayOf(const QString& name)
{
    const qsizetype stampLength = kKeptFormat.size();
    QString rest = name.mid(stampLength);
    if (!rest.startsWith(kKeptSuffix))
        return {};
    rest = rest.mid(kKeptSuffix.size());
    if (!rest.isEmpty()) {
        bool number = false;
        if (!rest.startsWith(QLatin1Char('-')) || rest.mid(1).toInt(&number) < 2 || !number)
            return {};
    }
    // Date and time apart: a local time that a clock change skipped is no date-time at all.
    const QDate day = SafetyCopyDayOf(name.left(kDayFormat.size()));
    const QString time = name.mid(kDayFormat.size() + 1, stampLength - kDayFormat.size() - 1);
    const bool timeValid = name.at(kDayFormat.size()) == QLatin1Char('-') &&
                           QTime::fromString(time, QStringLiteral("HHmmss")).isValid() &&
                           time.size() == 6;
    return timeValid ? day : QDate();
}

QMap<QString, QDate> ListKeptDatabases(const QString& root)
{
    QMap<QString, QDate> kept;
    FolderListing listing(QFile::encodeName(root));
    while (listing.isOpen() && listing.next()) {
        const QDate day = KeptDatabaseDayOf(QString::fromLatin1(listing.name()));
        if (listing.isFolder() && day.isValid())
            kept.insert(QFile::decodeName(listing.path()), day);
    }
    return kept;
}
