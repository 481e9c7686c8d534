#pragma once

#include "ui/main/CVelquistDlgE.h"

// The main window as start-up runs it; the search, schedule and result-list commands belong
// to this level.
class CVelquistDlgEX : public CVelquistDlgE
{
    Q_OBJECT
public:
    explicit CVelquistDlgEX(QWidget* parent = nullptr);
};
