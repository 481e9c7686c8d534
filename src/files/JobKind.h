#pragma once

// What a backup or restore job does between the data folder and a backup folder.
enum class JobKind
{
    NewBackup,    // creates a new backup folder as a copy of the data folder
    UpdateBackup, // brings an existing backup up to date
    Restore,      // restores the data folder from a backup
};
