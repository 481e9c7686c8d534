#pragma once

#include "export/TextExport.h"

#include <QStringList>

// CSV for spreadsheets: UTF-8 with a byte-order mark (without it Excel reads the file as
// Shift-JIS), a heading row, then one record per day with every column in table order.
// Records end in CR LF; a field keeps its line breaks as the diary stores them (CR LF from the
// day view, a lone LF or CR from elsewhere), so that reading the file back gives every field
// exactly. A field holding a comma, a double quote or a line break is quoted, its double
// quotes doubled. A field starting with "=", "+", "-", "@", a tab or a CR (after any
// apostrophes) gets a leading apostrophe, so that a spreadsheet shows it as text instead of
// running it as a formula.
class CsvExport final : public TextExport
{
public:
    QString head() const override;
    QString day(const DiaryEntry& day) const override;
    QString tail() const override { return QString(); }
};

// The heading row's names: 日付 and the five fields' labels.
QStringList CsvHeadings();

// Whether a field's text gets the leading apostrophe described above.
bool CsvNeedsGuard(const QString& text);
