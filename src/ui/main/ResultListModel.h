#pragma once

#include "store/ResultList.h"
#include "store/SearchRequest.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of the main window's result list behind its view. Listings fill it through the
// ResultList interface; a row added last is shown on top. Rows are kept in the order they were
// added, so adding one costs the same however long the list is.
class ResultListModel final : public QAbstractTableModel, public ResultList
{
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    static constexpr int ColumnCount = 7;

    // Emptying the list forgets the words that found its rows as well.
    void clearRows() override;
    void insertRowAtTop(const ResultRow& row) override;

    // The words of the word search that filled the list and the fields it looked in, so that
    // a day opened from it can show them; none for every other listing.
    void setFoundWords(const QStringList& words, const FieldChecks& fields);
    const QStringList& foundWords() const { return m_foundWords; }
    const FieldChecks& foundInFields() const { return m_foundInFields; }

    // The row shown at `row`, counting from the top.
    const ResultRow& rowAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<ResultRow> m_rows; // in the order added: the top row is the last
    QStringList m_foundWords;
    FieldChecks m_foundInFields = {};
};
