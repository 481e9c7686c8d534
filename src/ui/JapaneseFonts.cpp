#include "ui/JapaneseFonts.h"

#include <QApplication>
#include <QEvent>
#include <QFont>

namespace {

const struct
{
    const char16_t* face;
    const char16_t* family;
} standIns[] = {
    // The faces the settings dialog offers, and the dialog templates' font.
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
    {u"ＭＳ ゴシック", u"IPAGothic"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    {u"ＭＳ 明朝", u"IPAMincho"},
    {u"MS UI Gothic", u"IPAPGothic"},
    {u"MS Shell Dlg", u"IPAPGothic"},
    // The progress dialog's status line names the face with ASCII letters.
    {u"MS ゴシック", u"IPAGothic"},
    // The same faces under their English names, and the later Windows faces.
    {u"MS PGothic", u"IPAPGothic"},
    {u"MS Gothic", u"IPAGothic"},
    {u"MS PMincho", u"IPAPMincho"},
    {u"MS Mincho", u"IPAMincho"},
    {u"メイリオ", u"IPAPGothic"},
    {u"Meiryo", u"IPAPGothic"},
    {u"Meiryo UI", u"IPAPGothic"},
    {u"游ゴシック", u"IPAPGothic"},
    {u"Yu Gothic", u"IPAPGothic"},
    {u"Yu Gothic UI", u"IPAPGothic"},
    {u"游明朝", u"IPAPMincho"},
    {u"Yu Mincho", u"IPAPMincho"},
};

// The stand-in family of a mapped face; null for any other face.
const char16_t* standInOf(const QString& face)
{
    for (const auto& row : standIns) {
        if (face.compare(QString::fromUtf16(row.face), Qt::CaseInsensitive) == 0)
            return row.family;
    }
    return nullptr;
}

// The application's font in the dialogs' stand-in face, at the size it has.
void useDialogFace()
{
    const QString family = InstalledFamily(QStringLiteral("MS UI Gothic"));
    QFont font = QApplication::font();
    if (font.family() == family)
        return;
    font.setFamily(family);
    QApplication::setFont(font);
}

// A platform theme may set its own font once the program runs, as qt6ct does: its face gives way
// to the stand-in, its size is kept.
class DialogFaceKeeper final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            useDialogFace();
        return false;
    }
};

} // namespace

void RegisterJapaneseFontSubstitutions()
{
    for (const auto& row : standIns)
        QFont::insertSubstitution(QString::fromUtf16(row.face), QString::fromUtf16(row.family));
}

bool IsMappedWindowsFace(const QString& face)
{
    return standInOf(face) != nullptr;
}

QString InstalledFamily(const QString& face)
{
    const char16_t* family = standInOf(face);
    return family ? QString::fromUtf16(family) : face;
}

void UseJapaneseApplicationFont()
{
    useDialogFace();
    static const bool following = [] {
        qApp->installEventFilter(new DialogFaceKeeper(qApp));
        return true;
    }();
    Q_UNUSED(following);
}
