#pragma once

#include <QColor>

#include <initializer_list>

class QPalette;

// Colours a theme brings meet the colours the program sets here: wherever the program sets one
// side of a text/background pair, the other side must still read on it, under a dark theme too.

// What the web's accessibility guidelines ask of text for reading, and of text that is dimmed on
// purpose (a day of the month before) but must still be made out.
constexpr double ReadingContrast = 4.5;
constexpr double DimmedContrast = 3.0;

// The contrast of two colours as the web's accessibility guidelines measure it, 1 to 21.
double ContrastRatio(const QColor& first, const QColor& second);

// True when white text reads better on the colour than black text.
bool IsDarkColour(const QColor& colour);

// `preferred` where it reads on `background`, else black or white, whichever reads better.
QColor ReadableOn(const QColor& background, const QColor& preferred);

// The background behind text in `text`: `preferred` unless white shows the text better, as a
// dark theme's fields do for the dark colours users pick.
QColor BackgroundFor(const QColor& text, const QColor& preferred);

// `preferred`, lightened towards white on a dark background or darkened towards black on a light
// one (the first of `backgrounds` decides) just as far as it takes to reach `ratio` against each
// of `backgrounds`; `preferred` itself when it does already.
QColor ShadeReadableOn(const QColor& preferred, std::initializer_list<QColor> backgrounds,
                       double ratio);

// Check boxes and radio buttons draw their box or circle in the field colour and the mark in the
// text colour. Gives `palette` those of `theme`, except on a light background the program paints
// when the theme's field colour is dark, which would make every box look filled: there the style's
// own light field and text colours.
void SetIndicatorColours(QPalette& palette, const QPalette& theme, const QColor& background);
