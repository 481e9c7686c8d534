#pragma once

#include <QStringList>
#include <QTreeView>

#include <optional>

class ResultListModel;

// The result list's last column, "タイトル", which follows the window's width.
constexpr int ResultTitleColumn = 6;

// The main window's result list 2010: seven columns with their headings and widths, grid
// lines, full-row selection of one or more rows that stays visible without the focus, rows at
// least 20 pixels high. It owns the model listings fill. It starts hidden, so the measuring of
// its headings and dates waits until it is first shown.
class ResultListView final : public QTreeView
{
    Q_OBJECT
public:
    explicit ResultListView(QWidget* parent = nullptr);

    ResultListModel& rows() const { return *m_rows; }

    // The day (column "日付") of the first selected row in list order, not necessarily the
    // one clicked; nullopt when no row is selected.
    std::optional<QString> firstSelectedDay() const;
    // The days of the selected rows, and of all rows, from the top down.
    QStringList selectedDays() const;
    QStringList listedDays() const;

signals:
    // Enter or Return on the list.
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;

private:
    void fitDateColumn();

    ResultListModel* m_rows;
    bool m_measurePending = true; // fonts or columns changed while the list was hidden
};
