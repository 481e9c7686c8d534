#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

// Where the daily safety copies live: one folder per day, named "YYYY-MM-DD", under
// "Velquist/safety" in the user's data home, outside the data folder so that backups and
// restores of the data folder never carry them. Each holds what a backup folder holds of the
// data folder's own files (Velquist.db3, Velquist.ini, searchCheck.sr, arCombo1.sr), so the
// restore command takes one as it is.

// The safety folder under `dataHome` (the XDG data home); empty when `dataHome` is.
QString SafetyCopyRoot(const QString& dataHome);

QString SafetyCopyFolderName(QDate day);
// The day a folder name stands for; invalid for any other name.
QDate SafetyCopyDayOf(const QString& name);

// The day folders under `root`, by day. Anything else there is not a safety copy.
QMap<QDate, QString> ListSafetyCopies(const QString& root);

// The database a restore replaced, and the diary as it was before an import, are kept beside
// the day folders, each in a folder of its own laid out like a backup folder (so the restore
// command takes it back as it is) and named for when and why:
// "YYYY-MM-DD-hhmmss-before-restore" or "…-before-import", with "-2", "-3" … for a second one
// within the same second.
enum class KeptReason
{
    Restore,
    Import,
};
QString KeptDatabaseFolderName(const QDateTime& when, int attempt,
                               KeptReason reason = KeptReason::Restore);
// Makes such a folder under `root` (and `root` itself when missing), for the owner only; its
// path, or empty when none could be made.
QString MakeKeptDatabaseFolder(const QString& root, const QDateTime& when, KeptReason reason);
// The day such a folder was made; invalid for any other name.
QDate KeptDatabaseDayOf(const QString& name);
// The kept-database folders under `root`, each with the day it was made.
QMap<QString, QDate> ListKeptDatabases(const QString& root);
