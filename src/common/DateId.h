#pragma once

#include <QDate>
#include <QString>

// The text key of a day, "YYYY/MM/DD": fixed widths, so text order is date order.
QString MakeDateId(QDate date);

// Splits a DateID at "/" into exactly three parts and converts each as a decimal number;
// an unusable text gives an invalid date.
QDate ParseDateId(const QString& dateId);
