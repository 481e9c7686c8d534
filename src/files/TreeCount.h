#pragma once

#include <QByteArray>

// Adds the folders and the files (links and other entries included) at every depth below
// `folder` to the two counters. Links to folders count as files and are not entered. A folder
// that cannot be listed counts as empty; the result is false when that happened anywhere,
// `folder` itself included, so the caller knows the tree is not fully known.
bool CountTree(const QByteArray& folder, int& folders, int& files);
