#pragma once

#include <QFont>
#include <QString>

class ProfileFile;
class QWidget;

// A font of `face` at `points` on `window`'s screen: pixel height = points x vertical dots per
// inch / 72, rounded. Zero points keep the default height.
QFont SizedFont(const QString& face, int points, QFont::Weight weight, const QWidget* window);

// The fonts the main window makes from FONT face and FONT size when it opens and keeps until
// it closes.
struct MainFonts
{
    QFont body;   // the body, at FONT size
    QFont list;   // the result list, 10 points
    QFont field;  // title and weather, 11 points
    QFont header; // the day header, 11 points semibold
};

MainFonts MakeMainFonts(const QWidget* window, const ProfileFile& profile);
