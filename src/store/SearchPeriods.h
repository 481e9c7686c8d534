#pragma once

#include <QString>
#include <QStringList>

// The items of the search dialog's period boxes; each list starts with "全".

// The years from `thisYear` down to the diary's first year (SETUP/year), newest first. A first
// year that breaks the start-year rule (missing, below 1000, after this year, or far beyond
// the int range) is taken as this year, so the box then offers this year alone.
QStringList SearchYearItems(const QString& firstYearText, int thisYear);
// 01 to 12.
QStringList SearchMonthItems();
// 01 to 31.
QStringList SearchDayItems();
