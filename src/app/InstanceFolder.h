#pragma once

#include <QString>

// The folder of the single-instance lock and socket: $XDG_RUNTIME_DIR when it is a folder of
// the user's own that no one else may enter, else "Velquist" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state). Never a shared temporary folder, where another user
// could take the names first.
QString InstanceFolderPath();

// Makes the folder when it is missing, for the user alone, and checks that it is the user's
// own and closed to others. False, with `error` set, when it cannot be used.
bool PrepareInstanceFolder(const QString& folder, QString* error);
