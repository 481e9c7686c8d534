#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The five searchable columns in their fixed order; every per-field array follows it.
constexpr int SearchFieldCount = 5;

struct SearchField
{
    QString column;
    QString label;
};

// Title "タイトル", Diary "本文", Weather "天候", Free "枠1", Feel "枠2".
const std::array<SearchField, SearchFieldCount>& SearchFields();

// One int per search field, 1 when the column is searched.
using FieldChecks = std::array<int, SearchFieldCount>;

// The period choice that restricts nothing.
QString AllChoiceText();

// The word search's choice of rows. The numbers are the positions of the dialog's buttons
// and what the search state file keeps; a damaged file's number is kept as read and is none
// of these, like a dialog with no button selected.
enum class WordMode : int
{
    AllWords = 0,
    AnyWord = 1,
    AllWordsWithFiles = 2, // only days whose attachment folder exists
    AnyWordWithFiles = 3,
};

// The date search's choice, kept the same way.
enum class DateMode : int
{
    ByDate = 0,
    DaysWithFiles = 1, // days whose attachment folder exists
};

// Which of the search dialog's two buttons closed it; the values are its dialog results.
enum class SearchKind
{
    Word = 200,
    Date = 201
};

// Everything the search dialog hands back for one search.
struct SearchRequest
{
    SearchKind kind = SearchKind::Word;
    WordMode wordMode = WordMode::AllWords;
    DateMode dateMode = DateMode::ByDate;
    QStringList words;
    QString wordYear;  // "全" or "YYYY"
    QString wordMonth; // "全" or "01".."12"
    QString dateYear;
    QString dateMonth;
    QString dateDay; // "全" or "01".."31"
    FieldChecks fieldChecks = {1, 1, 0, 0, 0};
    QString hitLimit = QStringLiteral("100"); // as typed; its leading number is the limit
    bool descending = false;
};

// The word modes that list only days whose attachment folder exists.
bool NeedsAttachmentFolder(const SearchRequest& request);
