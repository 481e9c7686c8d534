#pragma once

#include "common/DataContext.h"
#include "store/ScheduleQuery.h"

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QString>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

// The schedule notice "予定告知": the entries of the coming days, nearest first, one of which
// the user may pick to open. A double click, "開く(&O)" on the right-click menu or Enter on a
// selected row picks the first selected row; OK, Esc and the close box pick nothing. The
// window can be resized between 600 and 670 pixels wide and from 160 pixels high.
class CDlgShowSchedule final : public QDialog
{
    Q_OBJECT
public:
    // `rows` latest day first, as the check collects them.
    // The list's font and heading follow the settings of `context`.
    CDlgShowSchedule(const QList<ScheduleRow>& rows, const DataContext& context,
                     QWidget* parent = nullptr);

    // The picked day's DateID, empty when the dialog closed without one.
    const QString& chosenDateId() const { return m_chosenDateId; }

    static constexpr int MinimumOuterWidth = 600;
    static constexpr int MaximumOuterWidth = 670;
    static constexpr int MinimumOuterHeight = 160;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setUpList();
    void fillList(const QList<ScheduleRow>& rows);
    void showHeading();
    void recordMargins();
    QSize toldFrame() const;
    void applySizeLimits();
    void waitForFrame();
    bool hasSelection() const;
    void chooseSelectedRow();
    // At `at` in the list's viewport.
    void showRowMenu(const QPoint& at);

    QTreeWidget* m_list = nullptr;
    QLabel* m_heading = nullptr;
    QPushButton* m_ok = nullptr;
    QMenu* m_rowMenu = nullptr;
    const DataContext m_context;
    QString m_chosenDateId;

    // A control that keeps its size and its distances from the right and bottom edges.
    struct Anchored
    {
        QWidget* control = nullptr;
        int fromRight = 0;  // to its left edge
        int fromBottom = 0; // to its top edge
    };

    // Taken once when the dialog opens: the list's distances from the four edges; the OK
    // button and the heading hold on to the bottom right corner.
    QMargins m_listMargins;
    Anchored m_okPlace;
    Anchored m_headingPlace;
    QSize m_frame; // outer minus client size, as last told
    int m_frameWaits = 0;
    static constexpr int FrameWaitSteps = 40;
    static constexpr int FrameWaitStepMs = 50;
};
