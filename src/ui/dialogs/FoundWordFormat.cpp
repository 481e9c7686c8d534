/*
 * Builds a character format of black text on fixed yellow.
 */
#include "ui/dialogs/FoundWordFormat.h"

#include <QColor>

QTextCharFormat FoundWordFormat()
{
    QTextCharFormat format;
    format.setBackground(QColor(255, 230, 0));
    format.setForeground(QColor(0, 0, 0));
    return format;
}
