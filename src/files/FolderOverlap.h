#pragma once

#include <QString>

// True when `folder` is `root` or lies anywhere below it, once links and "." or ".." steps
// are resolved; `folder` need not exist yet. False when `root` does not exist.
bool IsSameOrInside(const QString& folder, const QString& root);

// True when one folder is the other or lies inside it, either way round.
bool FoldersOverlap(const QString& one, const QString& other);
