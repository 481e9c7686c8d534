#pragma once

#include <QString>

// The part of `path` after its last "/", or the whole path when it has none.
QString FileNameOf(const QString& path);

// `path` cut before its last "/" (the folder that holds it), or empty when it has none.
QString ParentOf(const QString& path);
