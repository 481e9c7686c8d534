#pragma once

#include <QByteArray>

#include <functional>

// Copies one file onto `target`, replacing whatever file or link is there, and gives the copy
// the source's times (a restore compares modification times, so the copy must keep them). The
// bytes go to a temporary file beside the target that is renamed over it only when complete, so
// an interrupted copy never leaves a half-written file under the real name. A symbolic link is
// copied as a link. Anything but a regular file or a link is not copied. False when the copy
// failed, with errno saying why.
// The copy's permissions are, where the file system keeps any (a disk from Windows refuses
// them, which fails no copy):
enum class CopyPermissions
{
    Source,    // the source's (a backup mirrors the data folder)
    OwnerOnly, // its owner's alone (an attachment: the diary's own copy of a file from elsewhere)
    Target,    // those of the file it replaces, or its owner's alone when there is none (a
               // restored file: what the data folder holds keeps the modes its owner gave it)
};
bool CopyFileReplacing(const QByteArray& source, const QByteArray& target,
                       CopyPermissions permissions = CopyPermissions::Source);

// Hands the bytes of a new file to the writer piece by piece; false stops the writing.
using ByteSink = std::function<bool(const char* data, qint64 size)>;

// Makes the new file `target` of what `fill` hands its sink, for its owner only. The bytes go
// to a temporary name beside the target that is renamed into place only when `fill` returned
// true and everything was written; nothing is left behind otherwise. Something already at
// `target` is never replaced (false with errno EEXIST). False when it failed: errno says why
// unless `fill` returned false.
bool WriteNewFile(const QByteArray& target, const std::function<bool(const ByteSink&)>& fill);

// True for a symbolic link, whatever it points to.
bool IsSymbolicLink(const QByteArray& path);

// True for what a listing shows that holds no data a copy could take: a FIFO, a socket or a
// device node.
bool IsSpecialFile(const QByteArray& path);

// True when both are symbolic links to the same target with the same modification time, as a
// link copied above and left unchanged since is to its copy.
bool SameLink(const QByteArray& one, const QByteArray& other);

// True for the name (without folder) of the temporary file a copy above writes before it is
// renamed into place. Such a file found while no copy runs was left by a stopped process.
bool IsUnfinishedCopyName(const QByteArray& name);
