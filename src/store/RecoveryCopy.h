#pragma once

#include "store/DiaryEntry.h"

#include <QString>

#include <optional>

class Diary;

// The day view's unsaved texts, kept in a small file beside the settings while they are
// unsaved, so that a crash, a logout or a kill loses none of them; the next start offers them
// back. The file (DataFolder::recoveryFile) holds the DateID and the five texts as JSON, sealed
// with the diary while it is encrypted.

// Replaces the copy atomically; on failure the old copy stays and `error` says why.
bool SaveRecoveryCopy(const Diary& diary, const DiaryEntry& entry, QString* error);

// The kept day, or nullopt when there is no copy or it is not one (a damaged file is never
// offered). The load state is left at its default.
std::optional<DiaryEntry> LoadRecoveryCopy(const Diary& diary);

// True when no copy is left.
bool RemoveRecoveryCopy(const Diary& diary);
