/*
 * Sorts SQLite result codes into the few failures a user can act on, keeping the full code for
 * messages.
 */
#include "store/DiaryResult.h"

#include <sqlite3.h>

DiaryError DiaryError::ofCode(int code)
{
    // For example SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is SQLITE_BUSY, and so maps to
    // Busy.
    switch (code & 0xff) { // the primary code, without its extended detail
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {DiaryFailure::Busy, code};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {DiaryFailure::Damaged, code};
    case SQLITE_FULL:
        return {DiaryFailure::DiskFull, code};
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return {DiaryFailure::NoPermission, code};
    default:
        return {DiaryFailure::Other, code};
    }
}
