#include "ui/main/CVelquistDlgEX.h"

CVelquistDlgEX::CVelquistDlgEX(QWidget* parent) : CVelquistDlgE(parent) {}
