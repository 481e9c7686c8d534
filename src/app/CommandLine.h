#pragma once

// Velquist started with arguments of its own (any but Qt's standard options) runs as a command:
// no window, and no single-instance check but the import's, which writes nothing while the
// window has the same diary open.
bool IsCommandLineRun(int argc, char* argv[]);

// Runs the command the arguments give and returns the exit code.
int RunCommandLine(int argc, char* argv[]);
