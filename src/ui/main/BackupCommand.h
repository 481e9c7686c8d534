#pragma once

#include <QObject>

class MainWindow;

// "BackUp" of the main window: the whole data folder to a folder the user chooses, as a new
// backup or as an update of the one already there.
class BackupCommand : public QObject
{
    Q_OBJECT
public:
    explicit BackupCommand(MainWindow& window);

    // Saves the shown day if the user agrees, asks for a place, and creates a new backup there
    // or brings the one there up to date, behind the progress dialog.
    void run();

private:
    MainWindow& m_window;
};
