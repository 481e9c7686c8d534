#pragma once

#include <QObject>

class MainWindow;

// What the main window checks once it is up: the schedule notice (the entries of the coming
// days, when the settings ask for it) and then, once a day, the reminder that the diary has
// gone long without a backup.
class StartupChecks : public QObject
{
    Q_OBJECT
public:
    explicit StartupChecks(MainWindow& window);

    // The first showing posts the checks, so that they run once the window is up.
    void windowShown();

private:
    // The notice and the day picked there in the day view.
    void scheduleNotice();
    // When the diary was written after a backup that has grown older than the days set (or was
    // never taken), says so and offers BackUp now.
    void backupReminder();

    MainWindow& m_window;
    bool m_posted = false;
};
