#include "common/AppFiles.h"

namespace {
DataFolder g_folder;
ProfileFile g_profile{QString()};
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
