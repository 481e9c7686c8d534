#pragma once

#include "common/DataContext.h"
#include "common/DataFolder.h"
#include "common/ProfileFile.h"

// The process-wide data folder and settings file, fixed by start-up before anything reads
// them and unchanged while the program runs.
void SetAppDataFolder(const DataFolder& folder);
const DataFolder& AppDataFolder();
ProfileFile& AppProfile();

// Where the daily safety copies go (SafetyCopyRoot); empty, as in tests, takes none.
void SetAppSafetyRoot(const QString& root);
const QString& AppSafetyRoot();

// The three together, as the windows are given them.
DataContext AppDataContext();
