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
    int wordMode = 0; // 0 all words, 1 any word, 2 and 3 the same with an attachment folder
    int dateMode = 0; // 0 by date, 1 days with an attachment folder
    QStringList words;
    QString wordYear;  // "全" or "YYYY"
    QString wordMonth; // "全" or "01".."12"
    QString dateYear;
    QString dateMonth;
    QString dateDay; // "全" or "01".."31"
    FieldChecks fieldChecks = {1, 1, 0, 0, 0};
    QString hitLimit = QStringLiteral("100"); // as typed; its leading number is the limit
    int descending = 0;
};

// Word modes 2 and 3 list only days whose attachment folder exists.
bool NeedsAttachmentFolder(const SearchRequest& request);
