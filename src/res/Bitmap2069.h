#pragma once

#include <QImage>

// Bitmap 2069, the funnel of the years-past button: 12 x 11 pixels over the standard
// 16-colour palette on a white background (a silver and grey rim narrowing to a green body
// and a grey tip).
constexpr int Bitmap2069Width = 12;
constexpr int Bitmap2069Height = 11;

QImage Bitmap2069Image();
