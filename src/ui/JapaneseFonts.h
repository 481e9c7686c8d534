#pragma once

#include <QString>

// Maps the Windows face names a settings file may hold ("ＭＳ Ｐゴシック", "メイリオ", "游明朝"
// ...) to the installed IPA families, gothic to gothic and mincho to mincho; fontconfig alone
// would pick a Latin font for them and Japanese would show as boxes.
void RegisterJapaneseFontSubstitutions();

// True for a face name RegisterJapaneseFontSubstitutions maps (letter case ignored).
bool IsMappedWindowsFace(const QString& face);

// The family a face name is drawn in: the stand-in of a mapped Windows face, else the name
// itself. Fonts made from it skip the search for a face that is not installed, which costs more
// at start-up than loading the font.
QString InstalledFamily(const QString& face);

// Makes the dialogs' stand-in face the application's font at the desktop's size, so that
// message boxes and Qt's own dialogs (colour, file, folder) show Japanese in the same face as
// the program's windows rather than fontconfig's mix of a Latin and a Japanese face; and keeps
// it so when a platform theme sets a font of its own later. Call once the application exists,
// before the first window.
void UseJapaneseApplicationFont();
