#pragma once

#include <QString>

// What SQLite's result code `code` means, in words for the message that shows the code: in
// Japanese for the failures a user can do something about (a full disk, a database another
// program holds, a read-only file or folder, …), in SQLite's own words for the rest.
QString DatabaseErrorText(int code);
