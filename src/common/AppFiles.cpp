/*
 * Keeps the data folder, its settings profile and the safety root in file-local globals.
 * SetAppDataFolder rebuilds the profile from the folder's settings file, and AppDataContext copies
 * all three.
 */
#include "common/AppFiles.h"

namespace {
DataFolder g_folder;
ProfileFile g_profile{QString()};
QString g_safetyRoot;
} // namespace

void SetAppDataFolder(const DataFolder& folder)
{
    g_folder = folder;
    g_profile = ProfileFile(folder.settingsFile());
}

const DataFolder& AppDataFolder()
{
    return g_folder;
}

ProfileFile& AppProfile()
{
    return g_profile;
}

void SetAppSafetyRoot(const QString& root)
{
    g_safetyRoot = root;
}

const QString& AppSafetyRoot()
{
    return g_safetyRoot;
}

DataContext AppDataContext()
{
    return DataContext(g_folder, g_safetyRoot);
}
