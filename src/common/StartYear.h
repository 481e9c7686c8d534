#pragma once

#include <QString>

// A diary's starting year counts when its leading number is at least 1000 and not after the
// current local year; the stored text itself may carry characters after the digits.
bool IsValidStartYear(const QString& yearText, int currentYear);
