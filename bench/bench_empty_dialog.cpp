// The yardstick of the start-up benchmark: an empty Qt dialog with the main window's caption
// and smallest size, and nothing else.
#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Velquist"));
    dialog.resize(860, 450);
    dialog.show();
    return app.exec();
}
