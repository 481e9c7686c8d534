/*
 * Overrides only the combo box's arrow and edit-field rectangles, on a proxy over a new instance
 * of the application's style; every other control and part goes to that style.
 */
#include "ui/dialogs/CompactComboStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace {
constexpr int ArrowWidth = 13;
constexpr int FrameWidth = 2;
} // namespace

// On a copy of the application's style, which the proxy then owns.
CompactComboStyle::CompactComboStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

QRect CompactComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const
{
    if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect box = option->rect;
    // For a box 60 wide at x 0, the arrow covers x 47 to 59 and the field x 2 to 45, inside a
    // 2-pixel frame.
    const QRect rect =
        part == SC_ComboBoxArrow
            ? QRect(box.right() - ArrowWidth + 1, box.top(), ArrowWidth, box.height())
            : QRect(box.left() + FrameWidth, box.top() + FrameWidth,
                    box.width() - ArrowWidth - 2 * FrameWidth + 1, box.height() - 2 * FrameWidth);
    // Mirrors the rectangle for right-to-left layouts.
    return visualRect(option->direction, box, rect);
}
