/*
 * Names, parses and lists the folders under the safety root: day folders named by date, and
 * kept-database folders stamped to the second with a reason suffix and an optional attempt number.
 * Writing and parsing share the same format strings and suffix table, so every name this code
 * writes is one the listings accept again. Both listings walk the root with FolderListing and keep
 * only folders whose names parse, so stray files and other names are passed over. Making a kept
 * folder tries numbered names in turn until mkdir succeeds or fails for a reason other than an
 * existing folder.
 */
#include "files/SafetyCopyFolders.h"

#include "common/PrivateFiles.h"
#include "files/TreeWalks.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kKeptFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
const QString kKeptSuffixes[] = {QStringLiteral("-before-restore"),
                                 QStringLiteral("-before-import")};

const QString& keptSuffix(KeptReason reason)
{
    // The index follows the order of kKeptSuffixes: Import takes the second suffix, and any other
    // reason takes the first.
    return kKeptSuffixes[reason == KeptReason::Import ? 1 : 0];
}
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
        // Every byte maps to one character in Latin-1, so a name with bytes outside ASCII can
        // never equal the written form and is rejected by SafetyCopyDayOf.
        const QDate day = SafetyCopyDayOf(QString::fromLatin1(listing.name()));
        if (listing.isFolder() && day.isValid())
            copies.insert(day, QFile::decodeName(listing.path()));
    }
    return copies;
}

QString KeptDatabaseFolderName(const QDateTime& when, int attempt, KeptReason reason)
{
    const QString name = when.toString(kKeptFormat) + keptSuffix(reason);
    // Attempts of 1 or less add nothing; attempt 3 appends "-3" after the reason suffix.
    return attempt <= 1 ? name : name + QLatin1Char('-') + QString::number(attempt);
}

QString MakeKeptDatabaseFolder(const QString& root, const QDateTime& when, KeptReason reason)
{
    if (!MakePrivateFolderPath(root))
        return {};
    // A name already taken makes mkdir fail with EEXIST, and the next number is tried, so a second
    // folder in the same second gets "-2". Any other error ends the search, since another number
    // would not help; after 99 taken names the result is empty.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString name =
            root + QLatin1Char('/') + KeptDatabaseFolderName(when, attempt, reason);
        if (mkdir(QFile::encodeName(name).constData(), 0700) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
}

QDate KeptDatabaseDayOf(const QString& name)
{
    // The pattern and the stamp it produces have the same length, because each pattern letter
    // stands for one digit. The stamp is therefore cut off by the pattern's length.
    const qsizetype stampLength = kKeptFormat.size();
    QString rest = name.mid(stampLength);
    const auto suffix = std::find_if(std::begin(kKeptSuffixes), std::end(kKeptSuffixes),
                                     [&rest](const QString& one) { return rest.startsWith(one); });
    if (suffix == std::end(kKeptSuffixes))
        return {};
    rest = rest.mid(suffix->size());
    if (!rest.isEmpty()) {
        bool number = false;
        // Only "-" followed by a number of 2 or more is accepted, which is what
        // KeptDatabaseFolderName writes from attempt 2 on. Names ending in "-1", "-x" or a bare
        // "-" are rejected.
        if (!rest.startsWith(QLatin1Char('-')) || rest.mid(1).toInt(&number) < 2 || !number)
            return {};
    }
    // Date and time apart: a local time that a clock change skipped is no date-time at all.
    const QDate day = SafetyCopyDayOf(name.left(kDayFormat.size()));
    // These are the six characters after the day and its hyphen: the day takes 10 characters, so
    // the time is read from index 11 for 17 − 10 − 1 = 6 characters.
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
        // Keyed by path, unlike ListSafetyCopies, because several kept folders can share one day.
        const QDate day = KeptDatabaseDayOf(QString::fromLatin1(listing.name()));
        if (listing.isFolder() && day.isValid())
            kept.insert(QFile::decodeName(listing.path()), day);
    }
    return kept;
}
