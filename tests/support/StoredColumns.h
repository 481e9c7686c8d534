#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A day's column exactly as the database holds it, read by SQL outside the program: the text's
// bytes in the database's own encoding, nullopt for NULL or no row.
std::optional<QByteArray> StoredBytes(const QString& databasePath, const QString& dateId,
                                      const QString& column);
