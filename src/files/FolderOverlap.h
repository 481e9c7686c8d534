#pragma once

#include <QByteArray>

// True when `folder` is `root` or lies anywhere below it, once links and "." or ".." steps
// are resolved; `folder` need not exist yet. False when `root` does not exist.
bool IsSameOrInside(const QByteArray& folder, const QByteArray& root);

// True when one folder is the other or lies inside it, either way round.
bool FoldersOverlap(const QByteArray& one, const QByteArray& other);
