#pragma once

#include <QObject>

class MainWindow;
class QComboBox;

// The launcher of the main window: up to five favourite files or folders, stored in the
// settings as app1 ... app5, listed in the box and opened with "起動".
class Launcher : public QObject
{
    Q_OBJECT
public:
    // Fills the list.
    explicit Launcher(MainWindow& window);

    // Refills the list with exactly five items, the file names of the five stored paths in key
    // order (blank for an empty key), and selects the first.
    void refill();

private:
    // Opens the path stored for list position `position` (0 is app1): a file with its
    // application, a folder in the file manager. The path is read from the settings file at
    // this moment, so a hand-edited file takes effect without a refill. An empty path, or a
    // position outside 0 to 4, does nothing.
    void launch(int position);
    QString storedPath(int position) const;

    MainWindow& m_window;
    QComboBox* m_list = nullptr;
};
