#pragma once

class ProfileFile;

// Tells the user that the settings file could not be written, and why: the one wording of that
// failure, wherever a setting was to be kept.
void TellSettingsNotWritten(const ProfileFile& settings);
