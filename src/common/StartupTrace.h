#pragma once

// Marks the steps from main() to the first drawing of the main window, for the start-up bench:
// when VELQUIST_STARTUP_TRACE names a file, each step appends "<ms on the monotonic clock>
// <ms of processor time of the calling thread> <step>" to it. The processor time tells work
// from waiting (for the X server, for another thread). Otherwise a mark costs the test of one
// flag.
void TraceStartupStep(const char* step);

// Called at the start of every paint of the window: the first one marks "window: first paint",
// and, when the event loop next comes round, "window: painted and flushed" (the end of that
// paint, every control's included, and of its flush to the display). Later calls do nothing.
void TraceFirstPaint();
