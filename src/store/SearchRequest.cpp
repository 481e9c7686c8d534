#include "store/SearchRequest.h"

const std::array<SearchField, SearchFieldCount>& SearchFields()
{
    static const std::array<SearchField, SearchFieldCount> fields = {{
        {QStringLiteral("Title"), QStringLiteral("タイトル")},
        {QStringLiteral("Diary"), QStringLiteral("本文")},
        {QStringLiteral("Weather"), QStringLiteral("天候")},
        {QStringLiteral("Free"), QStringLiteral("枠1")},
        {QStringLiteral("Feel"), QStringLiteral("枠2")},
    }};
    return fields;
}

QString AllChoiceText()
{
    return QStringLiteral("全");
}

bool NeedsAttachmentFolder(const SearchRequest& request)
{
    // The word mode stays in the request after a word search; a date search ignores it, so
    // what a date search lists is what its summary says.
    return request.kind == SearchKind::Word && (request.wordMode == WordMode::AllWordsWithFiles ||
                                                request.wordMode == WordMode::AnyWordWithFiles);
}
