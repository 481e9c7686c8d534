#pragma once

// Velquist started with arguments of its own (any but Qt's standard options) runs as a command:
// no window, no single-instance check.
bool IsCommandLineRun(int argc, char* argv[]);

// Runs the command the arguments give and returns the exit code.
int RunCommandLine(int argc, char* argv[]);
