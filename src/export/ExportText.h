#pragma once

#include "store/DiaryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

// What every export format says about a day, before each format writes it in its own way.

// The lines of a stored text. The edit controls store CR LF; a lone LF or a lone CR (from a
// database edited elsewhere) ends a line as well. A text ending in a line break has an empty
// last line, so nothing is dropped. The empty text is one empty line.
QStringList TextLines(const QString& text);

// "2024/05/05(日) 令和6年 こどもの日" for a day's DateID: date, weekday, era year and the
// holiday's name on a holiday. A DateID that is not a date stays as it is.
QString DayHeading(const QString& dateId);

// A short field of a day with the label the program shows for it.
struct LabelledField
{
    QString label;
    QString value;
};

// The non-empty short fields of a day in the order 天候, 枠1, 枠2.
QList<LabelledField> FilledShortFields(const DiaryEntry& day);

// The non-empty short fields of a day, each as "label：value", joined by an ideographic space;
// empty when all three are empty.
QString DayFieldsText(const DiaryEntry& day);

// How much an export holds: its days and the 文字数 of all their bodies, counted as the day
// view counts them.
struct ExportTotals
{
    qsizetype days = 0;
    qint64 characters = 0;
};

ExportTotals CountExport(const QList<DiaryEntry>& days);
