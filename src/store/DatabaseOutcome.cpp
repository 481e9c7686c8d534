/*
 * Counts a run as successful only when its last SQLite code is done.
 */
#include "store/DatabaseOutcome.h"

#include <sqlite3.h>

DatabaseOutcome DatabaseOutcome::ofLastStep(int lastCode)
{
    return {lastCode == SQLITE_DONE, lastCode};
}
