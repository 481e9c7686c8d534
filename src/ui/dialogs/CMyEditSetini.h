#pragma once

#include <QLineEdit>

// An edit box of the settings dialog: every change of its text, typed or set, raises the
// dialog's changed flag, so that even a character typed and deleted again counts as a change.
class CMyEditSetini final : public QLineEdit
{
    Q_OBJECT
public:
    // `changedFlag` belongs to the dialog that is this edit's parent and outlives it.
    CMyEditSetini(bool& changedFlag, QWidget* parent);
};
