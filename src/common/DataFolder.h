#pragma once

#include <QString>

// The per-user data folder and the fixed names of what it holds.
class DataFolder
{
public:
    DataFolder() = default;
    // `documents` is the user's Documents folder; the data folder is "Velquist" inside it.
    explicit DataFolder(const QString& documents);
    // A data folder named directly, wherever it is.
    static DataFolder at(const QString& folder);

    const QString& path() const { return m_path; }
    QString settingsFile() const { return item(QStringLiteral("Velquist.ini")); }
    QString databaseFile() const { return item(QStringLiteral("Velquist.db3")); }
    QString searchCheckFile() const { return item(QStringLiteral("searchCheck.sr")); }
    QString comboFile() const { return item(QStringLiteral("arCombo1.sr")); }
    // The day view's unsaved texts while they are unsaved.
    QString recoveryFile() const { return item(QStringLiteral("Velquist.unsaved")); }
    QString item(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
};
