#include "ui/JapaneseFonts.h"

#include <QFont>

void RegisterJapaneseFontSubstitutions()
{
    const struct
    {
        const char16_t* face;
        const char16_t* family;
    } table[] = {
        {u"ＭＳ Ｐゴシック", u"IPAPGothic"}, {u"ＭＳ ゴシック", u"IPAGothic"},
        {u"ＭＳ Ｐ明朝", u"IPAPMincho"},     {u"ＭＳ 明朝", u"IPAMincho"},
        {u"MS UI Gothic", u"IPAPGothic"},    {u"MS Shell Dlg", u"IPAPGothic"},
        {u"MS ゴシック", u"IPAGothic"},
    };
    for (const auto& row : table)
        QFont::insertSubstitution(QString::fromUtf16(row.face), QString::fromUtf16(row.family));
}
