#pragma once

#include <QString>

// Maps the Windows face names a settings file may hold ("ＭＳ Ｐゴシック", "メイリオ", "游明朝"
// ...) to the installed IPA families, gothic to gothic and mincho to mincho; fontconfig alone
// would pick a Latin font for them and Japanese would show as boxes.
void RegisterJapaneseFontSubstitutions();

// True for a face name RegisterJapaneseFontSubstitutions maps (letter case ignored).
bool IsMappedWindowsFace(const QString& face);
