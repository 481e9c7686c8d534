#pragma once

#include <QString>

// Japanese era name and era year of 1 January of `year`, for example "令和8年" for 2026.
// Empty when the calendar cannot be computed.
QString EraYearText(int year);
