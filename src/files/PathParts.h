#pragma once

#include <QByteArray>
#include <QString>

// The part of `path` after its last "/", or the whole path when it has none.
QString FileNameOf(const QString& path);
QByteArray FileNameOf(const QByteArray& path);

// `path` cut before its last "/" (the folder that holds it), or empty when it has none.
QString ParentOf(const QString& path);
QByteArray ParentOf(const QByteArray& path);

// The absolute path of what is at `path`, links, "." and ".." resolved; empty when nothing is
// there.
QByteArray CanonicalPath(const QByteArray& path);
