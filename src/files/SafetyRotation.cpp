/*
 * Decides which day folders and kept-database folders under the safety root are deleted, and
 * deletes them. The two selection functions work on dates alone; RotateSafetyCopies lists the
 * root, feeds them, and does the deleting. Kept databases are dropped first. Day folders outside
 * the keep set go only after quick_check has found, where one exists, a sound copy that stays. The
 * stop flag is read between kept-folder deletions and once more before any day folder is touched.
 */
#include "files/SafetyRotation.h"

#include "common/DataFolder.h"
#include "files/SafetyCopyFolders.h"
#include "files/TreeWalks.h"
#include "store/DatabaseCheck.h"

#include <QFile>

#include <algorithm>

QSet<QDate> SafetyCopyDaysToKeep(const QList<QDate>& days)
{
    QList<QDate> newestFirst = days;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    QSet<QDate> keep;
    QSet<int> months;
    for (int i = 0; i < newestFirst.size(); ++i) {
        const QDate day = newestFirst[i];
        // The days are sorted newest first, so indexes 0 to 13 are the 14 newest copies.
        if (i < kDailySafetyCopies)
            keep.insert(day);
        // Gives each calendar month its own number across years, e.g. month 1 of one year follows
        // month 12 of the year before.
        const int month = day.year() * 12 + day.month();
        if (!months.contains(month) && months.size() < kMonthlySafetyCopies) {
            months.insert(month);
            keep.insert(day); // the first seen is the month's newest
        }
    }
    return keep;
}

QStringList KeptDatabasesToDrop(const QMap<QString, QDate>& kept, const QList<QDate>& days)
{
    QStringList drop;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const QDate madeOn = it.value();
        const auto later =
            std::count_if(days.cbegin(), days.cend(), [madeOn](QDate day) { return day > madeOn; });
        if (later >= kDailySafetyCopies)
            drop.append(it.key());
    }
    return drop;
}

int RotateSafetyCopies(const QString& root, QDate verified, const std::atomic<bool>& stop)
{
    const QMap<QDate, QString> copies = ListSafetyCopies(root);
    const QStringList keptToDrop = KeptDatabasesToDrop(ListKeptDatabases(root), copies.keys());
    int deleted = 0;
    for (const QString& folder : keptToDrop) {
        if (stop.load())
            return deleted;
        deleted += DeleteTree(QFile::encodeName(folder)) ? 1 : 0;
    }
    const QSet<QDate> keep = SafetyCopyDaysToKeep(copies.keys());
    // The keep set is drawn from the copies' own days, so equal sizes mean nothing would be
    // dropped, and every quick_check is skipped.
    if (keep.size() == copies.size())
        return deleted;

    // The verified day counts as sound without a check. Every other day runs quick_check on that
    // copy's database, which a set `stop` can cut short.
    const auto sound = [&](QDate day) {
        return day == verified ||
               PassesQuickCheck(DataFolder::at(copies[day]).databaseFile(), &stop);
    };
    QList<QDate> dropped;
    bool keptOneSound = false;
    // Newest first, so the check usually stops at the copy just taken.
    const QList<QDate> days = copies.keys();
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        const QDate day = *it;
        if (!keep.contains(day))
            dropped.append(day);
        else if (!keptOneSound)
            keptOneSound = sound(day);
    }
    if (!keptOneSound) {
        // `dropped` is newest first, so this spares the newest dropped copy that passes, and only
        // it.
        const auto lastGood = std::find_if(dropped.begin(), dropped.end(), sound);
        if (lastGood != dropped.end())
            dropped.erase(lastGood);
    }
    // A stop may have cut a check short and made a sound copy look damaged.
    if (stop.load())
        return deleted;
    for (const QDate day : dropped)
        deleted += DeleteTree(QFile::encodeName(copies[day])) ? 1 : 0;
    return deleted;
}
