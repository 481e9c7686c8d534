#pragma once

#include "store/SearchRequest.h"

#include <QString>
#include <QStringList>

// The texts that tell the user what was searched and how it went. Period texts are shown as
// chosen, so "全" stays "全".

// Every word in ASCII double quotes, joined by two blanks.
QString SearchWordsText(const QStringList& words);
// The labels of the ticked fields in field order, joined by " / ".
QString SearchFieldsText(const FieldChecks& fieldChecks);

// Empty when the mode is none of the known ones.
QString WordSearchSummary(WordMode wordMode, const QStringList& words, const QString& year,
                          const QString& month, const FieldChecks& fieldChecks);
QString DateSearchSummary(DateMode dateMode, const QString& year, const QString& month,
                          const QString& day);

QString SearchNotFoundMessage(const QString& summary);
QString SearchLimitReachedMessage(const QString& summary, int hits);
QString SearchHitsMessage(const QString& summary, int hits);
// The message for a finished run: not found below one hit, limit reached at the hit limit
// (the leading number of `hitLimit`), else the number of hits.
QString SearchResultMessage(const QString& summary, int hits, const QString& hitLimit);

// Shown when the request's mode matches no radio button.
QString SearchModeMissingMessage();
