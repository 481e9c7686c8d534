#pragma once

#include "files/WalkProgress.h"

#include <QByteArray>

// Deletes every entry of the tree at `walkedFolder` whose counterpart under `otherRoot` does
// not exist; entries are named relative to the top-level root of `rootLength` bytes.
// A folder without counterpart is deleted whole and counted as one folder; a folder with one
// is walked. Reports, abort test and failure counting as for MirrorCopyTree.
void PruneTree(qsizetype rootLength, const QByteArray& walkedFolder, const QByteArray& otherRoot,
               int& deletedFolders, int& deletedFiles, WalkProgress& walk);
