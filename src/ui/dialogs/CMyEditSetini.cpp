/*
 * Sets the referenced changed flag on every text change, including setText.
 */
#include "ui/dialogs/CMyEditSetini.h"

CMyEditSetini::CMyEditSetini(bool& changedFlag, QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [&changedFlag] { changedFlag = true; });
}
