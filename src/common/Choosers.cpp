/*
 * Holds the one installed Choosers implementation. current() stops the program through qFatal when
 * none is installed.
 */
#include "common/Choosers.h"

#include <QtGlobal>

namespace {
Choosers* g_choosers = nullptr;
}

Choosers& Choosers::current()
{
    if (!g_choosers)
        qFatal("Choosers used before an implementation was installed");
    return *g_choosers;
}

void Choosers::install(Choosers* choosers)
{
    g_choosers = choosers;
}
