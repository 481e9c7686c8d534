#pragma once

#include "common/DataContext.h"
#include "files/ImportJob.h"
#include "files/ImportPreview.h"
#include "import/ImportedDiary.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <thread>

class Diary;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "取り込み": another diary (or one of our exports) read in. The user picks a file or a folder
// (or types its path) and, if need be, its format; the dialog reads it on a worker thread and
// shows the preview: the days, how many the diary has text on already, the days outside the
// diary's years, what could not be read. Where days have text the user chooses to join or to
// skip them, and 取り込み writes the import (ImportJob) with its progress on the bar; 中止 stops
// it with the diary as it was. The dialog ends accepted once an import was written.
class CDlgImport final : public QDialog
{
    Q_OBJECT
public:
    // Writes into `diary`; the diary's first year and the safety copies' root come from
    // `context`. `beforeImport` runs when 取り込み is pressed, before anything else (the window
    // saves the day it shows there); false stops the import.
    CDlgImport(Diary& diary, const DataContext& context, std::function<bool()> beforeImport,
               QWidget* parent = nullptr);
    // Waits for a read still running, whose result nobody takes any more.
    ~CDlgImport() override;

    // While an import runs, closing asks it to stop instead.
    void reject() override;

private:
    enum class State
    {
        Empty,     // nothing read
        Reading,   // the source is being read
        Abandoned, // a read the user stopped is still running: its result is dropped
        Previewed,
        Importing,
    };

    void chooseFile();
    void chooseFolder();
    void startReading();
    void readEnded(const ImportedDiary& read);
    void stop();
    void showPreview();
    void startImport();
    bool importOnce();
    bool reportProgress(ImportStep step, qsizetype done, qsizetype total);
    void setState(State state);
    void updateStart();
    // Days the diary has text on that the import would change: those ask for a choice.
    qsizetype daysToChoose() const;
    std::optional<ImportChoice> choice() const;

    Diary& m_diary;
    DataContext m_context;
    std::function<bool()> m_beforeImport;

    QLineEdit* m_path = nullptr;
    QComboBox* m_format = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QRadioButton* m_join = nullptr;
    QRadioButton* m_skip = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QList<QWidget*> m_inputs; // what the user may use while nothing runs

    State m_state = State::Empty;
    std::thread m_reader;
    ImportedDiary m_source;
    std::optional<ImportPreview> m_previewed;
    bool m_stopAsked = false;
};
