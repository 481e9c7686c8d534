#pragma once

#include <QRect>
#include <QSize>

// Where the main window opens, as an outer rectangle: at least `bodyWidth` wide (the width it
// had when last closed), `resultAreaHeight` shorter than designed so that the result list is
// cut off, centred across `screen` and a quarter of the free height down.
QRect MainWindowPlacement(QSize designedOuter, int bodyWidth, int resultAreaHeight, QRect screen);

// True where the compositor alone places windows (Wayland): a window cannot move itself there,
// and a change of its size keeps its top left corner where it is.
bool WindowsPlacedByCompositor();
