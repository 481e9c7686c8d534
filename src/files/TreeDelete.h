#pragma once

#include <QByteArray>

// Deletes one file or link. When the first attempt fails, the owner gets write permission on
// the entry and on the folder holding it (what stands in the way of a deletion here), and the
// deletion is tried once more.
bool DeleteEntry(const QByteArray& path);

// Deletes a real folder with everything inside, never entering a link, with the same retry for
// each entry and the folder itself; true when the folder itself was removed. A folder that
// cannot be listed is left as it is.
bool DeleteTree(const QByteArray& folder);
