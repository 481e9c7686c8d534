#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The folders directly inside `folder`, links to folders included, as the file system's bytes
// of their names (hidden ones too), in the order the file system lists them. Empty when the
// folder cannot be listed.
QList<QByteArray> SubfolderNames(const QByteArray& folder);

// True when `folder` holds a folder or a link to one whose name does not start with "." (one the
// folder picker lists); the listing stops at the first.
bool HasVisibleSubfolder(const QByteArray& folder);

// `folder` + "/" + `name`, without a doubled "/" after the root.
QByteArray ChildPath(const QByteArray& folder, const QByteArray& name);

// Makes the new, empty folder `path` for the owner only, like every folder the program makes.
// 0, or the error number of the failure (EEXIST when something is there already).
int MakeNewFolder(const QByteArray& path);

// A place the folder picker lists above the file system: its name and its folder.
struct FolderPlace
{
    QString label;
    QByteArray path;
};

// The home folder (labelled "ホーム"), then every folder in the removable-media folders
// `mediaRoots` that exist (a mounted disk each, labelled with its own name), by name.
QList<FolderPlace> FolderPlaces(const QByteArray& home, const QList<QByteArray>& mediaRoots);

// Where the desktop mounts this user's removable disks: "/media/<user>" and
// "/run/media/<user>".
QList<QByteArray> RemovableMediaRoots();
