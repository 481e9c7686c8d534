#pragma once

#include <QObject>

#include <functional>

// Opens files and folders with xdg-open, the desktop's own opener, and hears how it ended:
// QDesktopServices only starts it, and so never learns that no program handles a file type.
// The window goes on meanwhile; an opener may run as long as the program it started.
class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    explicit DesktopOpener(QObject* parent = nullptr);
    // Openers still running are no longer heard; what they started runs on.
    ~DesktopOpener() override;

    // Opens `path`. `whenFailed` runs from the event loop when xdg-open is missing, cannot
    // start, or ends with a failure.
    void open(const QString& path, std::function<void()> whenFailed);
    // Openers that have not ended yet.
    int running() const;
};
