#pragma once

#include "common/DataFolder.h"
#include "common/ProfileFile.h"

#include <QString>

#include <utility>

// Where the program's files are, as the main window and the dialogs are given it: the data
// folder (the diary's), its settings file, and the root of the daily safety copies, which also
// holds the record of an unfinished backup or restore; an empty root takes none.
class DataContext
{
public:
    DataContext(const DataFolder& dataFolder, QString safetyRoot)
        : m_dataFolder(dataFolder), m_settings(dataFolder.settingsFile()),
          m_safetyRoot(std::move(safetyRoot))
    {
    }

    const DataFolder& dataFolder() const { return m_dataFolder; }
    // Reads and writes the disk at every call, so every copy of the context agrees.
    ProfileFile& settings() { return m_settings; }
    const ProfileFile& settings() const { return m_settings; }
    const QString& safetyRoot() const { return m_safetyRoot; }

private:
    DataFolder m_dataFolder;
    ProfileFile m_settings;
    QString m_safetyRoot;
};
