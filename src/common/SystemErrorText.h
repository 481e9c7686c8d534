#pragma once

#include <QString>

// What the system's error number `errnum` means, in Japanese for the errors a user meets when
// a file cannot be written or read (no space, no permission, no such folder, …); rarer ones
// as the C library words them in the user's locale.
QString SystemErrorText(int errnum);
