// The floor of the start-up benchmark: the empty dialog with one line of Japanese in the main
// window's font, the cost of any window that shows Japanese text (the font configuration, the
// Japanese font and its glyphs) and nothing of the diary.
#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Velquist"));
    dialog.resize(860, 450);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(11);
    dialog.setFont(font);
    auto* label = new QLabel(
        QStringLiteral("本日 2026(令和8年) 12月16日(水)　天候　タイトル　保存"), &dialog);
    label->move(10, 10);
    dialog.show();
    return app.exec();
}
