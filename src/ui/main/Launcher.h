#pragma once

class QComboBox;

// The launcher: up to five favourite files or folders, stored as SETUP app1 ... app5.

// Refills `list` with exactly five items, the file names of the five stored paths in key order
// (blank for an empty key), and selects the first.
void FillLauncherList(QComboBox* list);

// Opens the path stored for list position `position` (0 is app1): a file with its
// application, a folder in the file manager. The path is read from the settings file at this
// moment, so a hand-edited file takes effect without a refill. An empty path, or a position
// outside 0 to 4, does nothing.
void LaunchEntry(int position);
