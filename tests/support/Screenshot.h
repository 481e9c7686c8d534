#pragma once

#include <QString>

class QWidget;

// Saves `widget` as <VELQUIST_SCREENSHOTS>/<name>.png when that variable names a folder, so a
// person can look at what a test built; does nothing otherwise.
void SaveScreenshotIfAsked(QWidget* widget, const QString& name);
