#pragma once

#include "files/JobKind.h"
#include "files/WalkProgress.h"

#include <QByteArray>

// Copies onto `destinationRoot` what the job's rule selects from the tree at `sourceFolder`.
// Entries are named relative to the top-level root, whose path is `rootLength` bytes long;
// recursive calls pass the same length and destination root.
//   - A folder missing at the destination is copied whole and counted as one folder (under
//     a restore its files are then marked as backed up, as single restored files are); one
//     that is there is walked.
//   - A file missing at the destination is copied. One that is there is copied by an update
//     when the source carries the changed-since-last-backup mark (which the copy then clears
//     on the source), and by a restore when the source was modified strictly later than the
//     destination (the copy then clears the mark on the destination). A symbolic link, which
//     can carry no mark, is copied by an update unless the destination is the same link with
//     the same time.
//   - FIFOs, sockets and devices hold no data to copy: they are skipped and noted as such.
// A backup keeps the source's permissions; a restore gives a new file and folder to their owner
// alone and a replaced file the mode of the one it replaces (CopyPermissions::Target).
// Every entry is counted and reported after it (a folder after its content); the walk stops
// before the next entry once an abort is requested. Copies that fail are counted as failures,
// with the reason for a single file.
void MirrorCopyTree(JobKind kind, qsizetype rootLength, const QByteArray& sourceFolder,
                    const QByteArray& destinationRoot, int& folders, int& files,
                    WalkProgress& walk);
