#pragma once

#include <QTextCharFormat>

// How found search words are marked in the day view: dark text on yellow, readable whatever
// the field's own colours.
QTextCharFormat FoundWordFormat();
