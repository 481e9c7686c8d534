#pragma once

#include <QObject>

class MainWindow;
class QPoint;
class ResultListModel;
class ResultListView;

// The result area of the main window: the list the searches and listings fill, shown by
// growing the window downwards within the screen's work area and hidden by bringing it back to
// its collapsed height, and the way back from a listed day to the day view.
class ResultArea : public QObject
{
    Q_OBJECT
public:
    explicit ResultArea(MainWindow& window);

    ResultListModel& rows();
    // Button 2002 "↑↓": shows the result area by growing the window, or hides it by bringing
    // the window back to its collapsed height. A height the user gave the area by resizing is
    // used again at the next showing unless it is under 80 pixels, as far as the work area has
    // room for it.
    void toggle();
    // Shows the area when it is hidden; does nothing when it is shown.
    void show();
    bool shown() const { return m_shown; }
    // How much the window grows when the area is shown.
    int areaHeight() const { return m_areaHeight; }

private:
    // The list's context menu at `at` in the list's viewport: "開く(&O)", greyed on the row of
    // the day already shown.
    void onRightClick(const QPoint& at);
    // Double click, Enter and "開く(&O)": the first selected row's day in the day view.
    void openResult();
    // "書き出し…": the listed days, or the selected ones when several are selected.
    void exportResults();

    static constexpr int DefaultAreaHeight = 206;
    static constexpr int MinimumAreaHeight = 80;

    MainWindow& m_window;
    ResultListView* m_list = nullptr;
    int m_areaHeight = DefaultAreaHeight;
    bool m_shown = false;
};
