#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The main window's resize rules: the controls' places are measured once when the window
// opens, and every size change moves and stretches them from those values. The list, the
// body and the two long fields keep their right margins; 枠1 keeps its distance from the right
// border; the buttons of the bottom row move in proportion to the width, never left of where
// they were designed.
class MainLayout
{
public:
    // Takes the places of `window`'s controls as they are now.
    void measure(const QWidget* window);
    bool isMeasured() const { return m_measured; }

    // Applies the rules for the client size `client`.
    void apply(QWidget* window, QSize client) const;

private:
    struct Stretched
    {
        int id;
        QRect place;
        int rightMargin;
    };
    struct FromRight
    {
        int id;
        QRect place;
        int distanceFromRight;
    };
    struct Proportional
    {
        int id;
        QRect place;
        double share;
    };

    bool m_measured = false;
    QRect m_listPlace;
    int m_listRightMargin = 0;
    int m_listBottomMargin = 0;
    Stretched m_stretched[3] = {};
    FromRight m_fromRight[2] = {};
    Proportional m_proportional[5] = {};
    QRect m_yearsLabel;
    QRect m_yearsBox;
    QRect m_yearsButton;
    QRect m_toggleButton;
};
