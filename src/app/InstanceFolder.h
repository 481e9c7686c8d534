#pragma once

#include <QByteArray>
#include <QString>

// The folder of the single-instance lock and socket: $XDG_RUNTIME_DIR when it is a folder of
// the user's own that no one else may enter, else "Velquist" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state). Never a shared temporary folder, where another user
// could take the names first, and never a symbolic link, which could lead anywhere (into the
// diary's own folder, say).
QString InstanceFolderPath();

// Makes the folder when it is missing, for the user alone, and checks that it is the user's
// own and closed to others; whatever else stands at its name is first moved out of the way
// (ClearEntry). False, with `error` set, when it cannot be used.
bool PrepareInstanceFolder(const QString& folder, QString* error);

// Frees the name `path`: a folder standing there is renamed aside beside it with all it holds
// (another user's folder cannot be emptied, and what it holds is not the program's to delete),
// anything else is removed; a link is removed, never followed. The folder that holds `path`
// must be the user's own. True when the name is free afterwards.
bool ClearEntry(const QByteArray& path);
