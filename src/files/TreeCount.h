#pragma once

#include <QByteArray>

#include <functional>

class FolderListing;

// Decides, for an entry a walk meets, whether it belongs in the tree; false leaves it out.
using EntryFilter = std::function<bool(const FolderListing& entry)>;

// Adds the folders and the files (links and other entries included) at every depth below
// `folder` to the two counters. Links to folders count as files and are not entered. A folder
// that cannot be listed counts as empty; the result is false when that happened anywhere,
// `folder` itself included, so the caller knows the tree is not fully known. `keep`, when
// given, sees every entry first; one it turns down is neither counted nor entered.
bool CountTree(const QByteArray& folder, int& folders, int& files, const EntryFilter& keep = {});
