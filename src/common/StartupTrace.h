#pragma once

// Marks the steps from main() to the first drawing of the main window, for the start-up bench:
// when VELQUIST_STARTUP_TRACE names a file, each step appends "<ms on the monotonic clock>
// <step>" to it. Otherwise a mark costs the test of one flag.
void TraceStartupStep(const char* step);
