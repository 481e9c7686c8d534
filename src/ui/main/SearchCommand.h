#pragma once

#include <QObject>

class MainWindow;

// Button 2018 "検索" of the main window: the search dialog, the run into the result list, and
// the message that tells what was searched and how many days were found.
class SearchCommand : public QObject
{
    Q_OBJECT
public:
    explicit SearchCommand(MainWindow& window);

    void run();

private:
    MainWindow& m_window;
};
