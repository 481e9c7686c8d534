#pragma once

#include <QDate>
#include <QString>

// One-character weekday name, indexed Sunday first (0 = "日" ... 6 = "土").
QString WeekdayName(int sundayFirstIndex);

QString WeekdayNameOf(QDate date);
