#pragma once

#include "export/TextExport.h"

// Markdown (CommonMark): a "##" heading per day with its date, the title as a "###"
// heading, the short fields as a list ("- 天候：晴れ"), then the body. Every line of the body
// stays a line of its own (a hard break, or an empty line between paragraphs); a line break
// inside the title or a short field is an HTML break. Characters that Markdown would take as
// markup are escaped, so the text shows exactly as typed. A line break other than the diary's
// own CR LF (a lone LF or CR, from a database edited elsewhere) is marked by a character
// reference at the end of its line ("&#10;", "&#13;"), so that reading the file back gives
// every field exactly.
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

// The list of a day's non-empty short fields in the order 天候, 枠1, 枠2, one "- label：text"
// line each; empty when all three are empty.
QString MarkdownFieldsList(const DiaryEntry& day);
