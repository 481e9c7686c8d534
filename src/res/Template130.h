#pragma once

#include "res/DialogTemplate.h"

// The search dialog "検索".
extern const DialogTemplate Template130;

// Control ids of the search dialog.
namespace SearchId {
enum : int
{
    Phrase = 2058,
    AllWords = 2015,
    AnyWord = 2021,
    AllWordsWithFiles = 2022,
    AnyWordWithFiles = 2018,
    TitleCheck = 2049, // then 2050 to 2053 in field order
    WordYear = 2024,
    WordMonth = 2032,
    WordSearch = 2028,
    ByDate = 2016,
    ByDateWithFiles = 2019,
    DateYear = 2023,
    DateMonth = 2030,
    DateDay = 2031,
    DateSearch = 2048,
    HitLimit = 2020,
    Ascending = 2033,
    Descending = 2034,
    Close = 2,
};
}
