#pragma once

#include <QByteArray>

// Copies the file or folder at `source`, with everything inside, into `destinationFolder`
// under its own name, creating missing folders and replacing files that are there. Inside the
// copied tree links are copied as links, never entered. Refuses to copy a folder into itself
// or into a folder inside it. True when everything was copied; after a failure the copy goes
// on with the other entries and the result is false.
bool ShellCopyFolder(const QByteArray& source, const QByteArray& destinationFolder);
