#pragma once

#include <QDate>
#include <QString>

// The name of the Japanese public holiday on `date`, empty when the day is none: the holidays
// of the National Holidays Act from its start on 1948/07/20 with the dates and names each had
// in its year, the days the special laws made holidays, substitute holidays ("振替休日") and
// the days between two holidays ("国民の休日"). Equinox days come from the usual approximation
// of the astronomical ones, which holds from 1900 to 2150; after 2150 none is given.
QString HolidayName(const QDate& date);
