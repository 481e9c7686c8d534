#pragma once

#include "files/DayAttachments.h"

#include <QDate>
#include <QObject>

class MainWindow;
class QPushButton;

// The two attachment buttons of the main window: "ファイル保存" copies chosen files into the
// selected day's folder, "ファイル表示" shows how many entries that folder holds and opens it in
// the file manager.
class AttachmentButtons : public QObject
{
    Q_OBJECT
public:
    explicit AttachmentButtons(MainWindow& window);

    // The attachment folder of the day selected on the calendar.
    QString folderPath() const;
    // Counts the selected day's attachments, removes its folder when it holds nothing, and
    // shows the count on "ファイル表示", which is enabled only when there is one.
    int refresh();
    // "ファイル保存": copies files the user chooses into the selected day's folder, after
    // confirming; refused while the day is read-only.
    void saveFilesToDay();
    // "ファイル表示": opens the selected day's folder when it holds anything.
    void openDayFolder();

signals:
    // The day's folder was counted: whether it holds anything.
    void counted(QDate day, bool attached);

private:
    // The attachment folder of the day selected on the calendar, read afresh at every call.
    DayAttachments selectedDayAttachments() const;

    MainWindow& m_window;
    QPushButton* m_openFiles = nullptr; // "ファイル表示"
};
