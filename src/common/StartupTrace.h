#pragma once

// Marks the steps from main() to the first drawing of the main window, for the start-up bench:
// when VELQUIST_STARTUP_TRACE names a file, each step appends "<ms on the monotonic clock>
// <ms of processor time of the calling thread> <step>" to it. The processor time tells work
// from waiting (for the X server, for another thread). Otherwise a mark costs the test of one
// flag.
void TraceStartupStep(const char* step);

// Marks `step` when the event loop next comes round, after the event in hand is done: called
// from the first paint, it marks the end of that paint and of its flush to the display.
void TraceStartupStepWhenIdle(const char* step);
