#pragma once

#include <QDate>
#include <QString>

// The text key of a day, "YYYY/MM/DD": fixed widths, so text order is date order.
QString MakeDateId(QDate date);

// Splits a DateID at "/" into exactly three parts and converts each as a decimal number;
// an unusable text gives an invalid date.
QDate ParseDateId(const QString& dateId);

// One-character weekday name, indexed Sunday first (0 = "日" ... 6 = "土").
QString WeekdayName(int sundayFirstIndex);

QString WeekdayNameOf(QDate date);

// Japanese era name and era year of 1 January of `year`, for example "令和8年" for 2026.
// Empty when the calendar cannot be computed.
QString EraYearText(int year);

// A diary's starting year counts when its leading number is at least 1000 and not after the
// current local year; the stored text itself may carry characters after the digits.
bool IsValidStartYear(const QString& yearText, int currentYear);
