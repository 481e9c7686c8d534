#pragma once

#include <QString>

// The id the desktop knows Velquist by: the name of its desktop entry, its icon in the icon
// theme and its AppStream metadata.
QString DesktopEntryId();

// Names the running program "Velquist" whatever its executable file is called (installed, it is
// `velquist`), gives its windows the diary icon and ties them to the desktop entry. Call it
// right after the application object is made, before any window exists.
void SetApplicationIdentity();
