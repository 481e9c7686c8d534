#pragma once

#include <QtGlobal>

#include <functional>

// Told how many days have been written so far; answers false to stop the export.
using ExportProgress = std::function<bool(qsizetype daysWritten)>;
