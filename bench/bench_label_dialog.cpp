// The floor of the start-up benchmark: the empty dialog with one line of Japanese in the main
// window's font, the cost of any window that shows Japanese text (the font configuration, the
// Japanese font and its glyphs) and nothing of the diary. It marks the same steps as the
// program where it has them, so that a trace sets the two side by side.
#include "common/StartupTrace.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

namespace {

class LabelDialog : public QDialog
{
protected:
    void paintEvent(QPaintEvent* event) override
    {
        TraceFirstPaint();
        QDialog::paintEvent(event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    TraceStartupStep("main");
    QApplication app(argc, argv);
    TraceStartupStep("application");
    LabelDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Velquist"));
    dialog.resize(860, 450);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(11);
    dialog.setFont(font);
    auto* label = new QLabel(
        QStringLiteral("本日 2026(令和8年) 12月16日(水)　天候　タイトル　保存"), &dialog);
    label->move(10, 10);
    TraceStartupStep("window: controls built");
    dialog.show();
    TraceStartupStep("window: shown");
    return app.exec();
}
