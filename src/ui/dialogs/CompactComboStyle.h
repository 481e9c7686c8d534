#pragma once

#include <QProxyStyle>

// The desktop style's drop-down arrow is wider than the classic one the dialog templates were
// laid out for, and leaves a narrow combo box (a day count, a point size) too little room for
// its digits. This style gives combo boxes a narrower arrow and the text the rest.
class CompactComboStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    CompactComboStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
};
