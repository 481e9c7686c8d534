#pragma once

#include "import/ImportFormat.h"
#include "import/ImportedDiary.h"
#include "store/DiaryTable.h"

#include <QString>

#include <optional>

// What an import does to a day that already holds text: nothing is ever written over. The
// user chooses, before anything is written, between joining the imported text to the day's and
// leaving the day as it is.
enum class ImportChoice
{
    Join, // the imported text below the day's, after a separator line
    Skip, // the day stays as it is, attachments and all
};

// How a day of the source stands against the diary.
enum class ImportStanding
{
    New,      // no row, or one without text in any field: the imported texts go in
    WithText, // the day holds text: joined or skipped, as chosen
    Same,     // the day holds text, and all the source's text is in it already
};

// The line that stands between a day's own body and the text joined below it, naming where
// that text came from: "──────── 取り込み：RedNotebook ────────".
QString ImportSeparatorLine(ImportFormat format);

// The imported day's five texts, in the table's column order.
StoredTexts TextsOfImportedDay(const ImportedDay& day);

// Whether a row holds text in any field, as the calendar marks a day written.
bool HoldsText(const StoredTexts& stored);

// `stored` with `imported` joined in, field by field; a field the source leaves empty stays as
// stored (NULL too), an empty one takes the source's:
//   本文                  below the stored body, on a line of its own after `separatorLine`;
//   タイトル, 天候, 枠1, 枠2 after the stored text, joined by "、".
// A field that holds the source's text already (equal to it, a "、" part of it, or a body
// that ends with it joined as above) is left as it is, so importing the same source twice
// changes nothing the second time.
StoredTexts JoinedTexts(const StoredTexts& stored, const StoredTexts& imported,
                        const QString& separatorLine);

ImportStanding StandingOf(const std::optional<StoredTexts>& stored, const StoredTexts& imported,
                          const QString& separatorLine);

// What an import writes on a day as `choice` says, given what the day holds: the texts, or
// nullopt to leave the day as it is (skipped, or holding the source's text already).
std::optional<StoredTexts> ImportedDayTexts(const std::optional<StoredTexts>& stored,
                                            const StoredTexts& imported, ImportChoice choice,
                                            const QString& separatorLine);
