#pragma once

#include "files/WalkProgress.h"

#include <QString>

// Deletes every entry of the tree at `walkedFolder` whose counterpart under `otherRoot` does
// not exist; entries are named relative to the top-level root of `rootLength` characters.
// A folder without counterpart is deleted whole and counted as one folder; a folder with one
// is walked. Reports, abort test and failure counting as for MirrorCopyTree.
void PruneTree(qsizetype rootLength, const QString& walkedFolder, const QString& otherRoot,
               int& deletedFolders, int& deletedFiles, WalkProgress& walk);
