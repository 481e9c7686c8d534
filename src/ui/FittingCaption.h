#pragma once

#include <QString>

class QPushButton;

// Shows `caption` on `button` whole and clear of its frame: in the button's own face where it
// fits, else in the largest smaller size of it down to three quarters that fits; a caption too
// long even then loses its middle, and its whole text goes to the tooltip and to a screen
// reader.
void SetFittingCaption(QPushButton* button, const QString& caption);
