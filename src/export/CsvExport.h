#pragma once

#include "export/TextExport.h"

// CSV for spreadsheets: UTF-8 with a byte-order mark (without it Excel reads the file as
// Shift-JIS), a heading row, then one record per day with every column in table order.
// Records end in CR LF; a line break inside a field is LF. A field holding a comma, a double
// quote or a line break is quoted, its double quotes doubled. A field starting with "=", "+",
// "-", "@", a tab or a CR gets a leading apostrophe, so that a spreadsheet shows it as text
// instead of running it as a formula.
class CsvExport final : public TextExport
{
public:
    QString head() const override;
    QString day(const DiaryEntry& day) const override;
    QString tail() const override { return QString(); }
};
