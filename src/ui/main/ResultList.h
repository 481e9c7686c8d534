#pragma once

class QFont;
class QTreeWidget;

// The result list's last column, "タイトル", which follows the window's width.
constexpr int ResultTitleColumn = 6;

// Gives the result list its look: the seven columns with their headings and widths, grid
// lines, full-row selection of one or more rows, rows at least 20 pixels high, `font`.
void SetUpResultList(QTreeWidget* list, const QFont& font);
