#pragma once

#include "common/AppFiles.h"
#include "store/BackupReminder.h"
#include "store/Diary.h"
#include "support/DiaryFile.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestHome.h"
#include "ui/main/CVelquistDlg.h"

#include <QApplication>
#include <QTest>

#include <memory>

// A temporary data folder with an empty diary, a clock standing on `today`, scripted message
// boxes, and the main window opened on top of them. The backup reminder counts as given today,
// so it stays out of the way unless a test clears that.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(QDate today) : clock(today)
    {
        home.install();
        diary = std::make_unique<Diary>(AppDataFolder());
        CreateDiaryDatabase(databasePath());
        RecordBackupReminder(AppProfile(), today);
    }

    static QString databasePath() { return AppDataFolder().databaseFile(); }

    void writeSetting(const QString& section, const QString& key, const QString& value)
    {
        QVERIFY(AppProfile().writeString(section, key, value));
    }

    void insert(const QString& dateId, const QString& title, const QString& diary = QString())
    {
        DiaryEntry entry;
        entry.dateId = dateId;
        entry.title = title;
        entry.diary = diary;
        QVERIFY(InsertEntry(databasePath(), entry).ok);
    }

    // The stored entry of a day; its load state says whether there is one.
    static DiaryEntry stored(const QString& dateId)
    {
        DiaryEntry entry;
        entry.loadState = LoadEntry(databasePath(), dateId, entry).load;
        return entry;
    }

    CVelquistDlg& open()
    {
        window = std::make_unique<CVelquistDlg>(*diary, AppDataContext());
        window->show();
        // The checks after the first showing may put a modal dialog over the window (the test
        // answers it); once it is gone the window gets the keyboard back, as a desktop gives it.
        const bool active = QTest::qWaitFor([this] {
            if (!window->isActiveWindow() && !QApplication::activeModalWidget())
                window->activateWindow();
            return window->isActiveWindow();
        });
        if (!active)
            QTest::qFail("the main window did not become active", __FILE__, __LINE__);
        return *window;
    }

    TestHome home;
    FixedClock clock;
    ScriptedMessages messages;
    std::unique_ptr<Diary> diary; // the program's diary object, which the window is given
    std::unique_ptr<CVelquistDlg> window;
};
