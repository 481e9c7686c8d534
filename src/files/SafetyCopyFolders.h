#pragma once

#include <QDate>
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
