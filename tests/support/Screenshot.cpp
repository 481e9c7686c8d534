/*
 * Does nothing unless VELQUIST_SCREENSHOTS is set and non-empty; otherwise it makes the folder and
 * saves the widget's grab as PNG.
 */
#include "support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

void SaveScreenshotIfAsked(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELQUIST_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
