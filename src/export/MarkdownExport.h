#pragma once

#include "export/TextExport.h"

// Markdown (CommonMark): a "##" heading per day with its date, the title as a "###"
// heading, the short fields as one paragraph, then the body. Every line of the body stays a
// line of its own (a hard break, or an empty line between paragraphs). Characters that
// Markdown would take as markup are escaped, so the text shows exactly as typed.
class MarkdownExport final : public TextExport
{
public:
    QString head() const override;
    QString day(const DiaryEntry& day) const override;
    QString tail() const override { return QString(); }
};

// One line of text escaped for Markdown: markup characters get a backslash, a marker that
// would open a block at the start of a line is defused, and blanks at either end are written
// as character references so that they are neither dropped nor read as indentation.
QString MarkdownLine(const QString& line);
