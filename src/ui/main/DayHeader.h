#pragma once

#include <QDate>
#include <QString>

// Where a shown day lies from today; the header band's colours follow it.
enum class DayKind
{
    Future = 0,
    Today = 1,
    Past = 2,
};

DayKind ClassifyDay(QDate shown, QDate today);

// "本日", "過去" or "未来".
QString DayKindLabel(DayKind kind);

// The header line above the calendar, for example "本日 2026(令和8年) 12月16日(水)", with a
// public holiday's name after the date ("... 1月01日(木) 元日"); every day of a year carries the
// era year of that year's 1 January.
QString DayHeaderText(DayKind kind, QDate shown);
