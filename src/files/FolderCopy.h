#pragma once

#include "files/CopyNotes.h"
#include "files/FileCopy.h"

#include <QByteArray>

// Copies the file or folder at `source`, with everything inside, into `destinationFolder`
// under its own name, creating missing folders and replacing files that are there. Inside the
// copied tree links are copied as links, never entered, and entries that hold no data to copy
// (FIFOs, sockets, devices) are skipped and noted as such in `notes`. Files get `permissions`
// (CopyFileReplacing); folders made are their owner's alone. Refuses to copy a folder into
// itself or into a folder inside it. True when everything else was copied; after a failure the
// copy goes on with the other entries and the result is false.
bool ShellCopyFolder(const QByteArray& source, const QByteArray& destinationFolder,
                     CopyPermissions permissions, CopyNotes& notes);

// Copies the folder `source` into `destinationFolder` under its own name like ShellCopyFolder,
// with the files' own permissions, but copies everything it can: an entry it cannot copy, or a
// folder it cannot read, is noted in `notes` by its path under `source` (with the reason for a
// file), and the copy goes on. False only when the copy's own top folder could not be made.
bool CopyFolderInto(const QByteArray& source, const QByteArray& destinationFolder,
                    CopyNotes& notes);
