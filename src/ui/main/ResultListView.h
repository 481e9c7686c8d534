#pragma once

#include <QStringList>
#include <QTreeView>

#include <optional>

class ResultListModel;

// The main window's result list 2010: seven columns with their headings and widths, grid
// lines, full-row selection of one or more rows that stays visible without the focus, rows at
// least 20 pixels high. It owns the model listings fill. The last column, "タイトル", takes the
// width the others leave, so the columns fit the view until the user widens one. It starts
// hidden, so the measuring of its headings, numbers and dates waits until it is first shown.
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

    // Rows are chosen whole, so bringing one into view never scrolls sideways.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // Enter or Return on the list. The menu key and Shift+F10 ask for the context menu at the
    // focused row, in viewport coordinates like a right click.
    void openRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void numbersChanged();
    void fitColumns();
    int cellWidthFor(int textWidth) const;
    void fitNumberColumn();
    void fitDateColumn();
    void fitTitleColumn();

    ResultListModel* m_rows;
    bool m_measurePending = true; // fonts or columns changed while the list was hidden
    qsizetype m_numberLength = 0; // characters of the widest number the column was fitted to
    int m_fittedWidth = -1;       // the viewport width the title column was fitted to
};
