/*
 * Backs the result list's table. Rows are appended to a vector but shown newest first, because
 * rowAt reads the vector backwards. data gives each cell's text, a left-centred alignment, and a
 * whole-row summary for screen readers. clearRows resets the model and also drops the words and
 * fields stored by setFoundWords.
 */
#include "ui/main/ResultListModel.h"

#include <utility>

namespace {

// Columns 0 to 5 map to their own fields; any other column, the title's 6 included, gives the
// title.
const QString& textOf(const ResultRow& row, int column)
{
    switch (column) {
    case 0:
        return row.number;
    case 1:
        return row.dateId;
    case 2:
        return row.weekday;
    case 3:
        return row.weather;
    case 4:
        return row.free;
    case 5:
        return row.feel;
    default:
        return row.title;
    }
}

// The whole row for a screen reader, which otherwise reads only the focused cell (the number):
// "2026/12/01（火） 天候：晴れ タイトル：…", empty fields left out.
QString rowDescription(const ResultRow& row)
{
    QString text = row.dateId;
    if (!row.weekday.isEmpty())
        text += QStringLiteral("（%1）").arg(row.weekday);
    const std::pair<const char16_t*, const QString*> fields[] = {{u"天候", &row.weather},
                                                                 {u"枠1", &row.free},
                                                                 {u"枠2", &row.feel},
                                                                 {u"タイトル", &row.title}};
    for (const auto& [heading, value] : fields) {
        if (!value->isEmpty())
            text += QStringLiteral(" %1：%2").arg(QString::fromUtf16(heading), *value);
    }
    return text;
}

} // namespace

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultListModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    // Cleared with the rows, so a later listing that is not a word search carries no old words
    // into an opened day.
    m_foundWords.clear();
    m_foundInFields = {};
}

void ResultListModel::setFoundWords(const QStringList& words, const FieldChecks& fields)
{
    m_foundWords = words;
    m_foundInFields = fields;
}

void ResultListModel::insertRowAtTop(const ResultRow& row)
{
    // This is announced as an insertion at view row 0 although the row goes to the vector's end.
    // With A and B stored, adding C shows C, B, A from the top.
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.push_back(row);
    endInsertRows();
}

const ResultRow& ResultListModel::rowAt(int row) const
{
    // Reverses the view index: with 3 rows stored, view row 0 reads m_rows[2] and view row 2 reads
    // m_rows[0]. The row must be below rowCount().
    return m_rows[m_rows.size() - 1 - static_cast<std::size_t>(row)];
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has children, so any valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give an empty variant before rowAt is reached.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return textOf(rowAt(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::AccessibleDescriptionRole)
        return rowDescription(rowAt(index.row()));
    return QVariant();
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char16_t* const headings[ColumnCount] = {u"",    u"日付", u"曜",      u"天候",
                                                          u"枠1", u"枠2",  u"タイトル"};
    // Vertical headers and sections outside 0 to 6 get nothing, so headings is only read within
    // its bounds.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(headings[section]);
    // The number column shows no heading; a screen reader still says what it holds.
    if (role == Qt::AccessibleTextRole && section == 0)
        return QStringLiteral("番号");
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}
