#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

// The family a font resolves to, told by the installed font's English name where the resolved
// family is that font. fontconfig tells a family in the locale's language when the font has a
// name in it ("IPA Pゴシック" for IPAPGothic under ja_JP.UTF-8), so names alone differ by locale.
// An English name that no installed font bears is never told.
inline QString ResolvedFamily(const QFont& font, const QString& englishName)
{
    const QString family = QFontInfo(font).family();
    return QFontDatabase::hasFamily(englishName) && family == QFontInfo(QFont(englishName)).family()
               ? englishName
               : family;
}
