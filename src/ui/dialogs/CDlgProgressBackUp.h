#pragma once

#include "files/BackupJob.h"

#include <QDialog>
#include <QString>

#include <memory>

class Diary;
class ProgressRelay;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The progress dialog "処理中" of a backup or restore. exec() runs the job on a worker thread
// and returns 0 once the job is over; the dialog then closes itself. The worker reaches the bar,
// the status line and "中止" through calls that wait until this dialog's thread has handled
// them, so what the screen shows follows the job in order; this thread never waits for the
// worker, it only raises the job's stop request. While the job runs, Enter, Esc and every
// request to close are refused.
class CDlgProgressBackUp final : public QDialog
{
    Q_OBJECT
public:
    // A job between the folder of `diary` and `backupFolder`.
    CDlgProgressBackUp(QWidget* parent, const Diary& diary, const QString& backupFolder,
                       JobKind kind);
    ~CDlgProgressBackUp() override;

    int exec() override;
    // Esc, accept() and reject() alike end the dialog only once the job is over.
    void done(int result) override;

    // The job's result text and completion flag (1 ran to its end, 0 stopped or failed); read
    // after exec().
    const QString& result() const { return m_strResult; }
    int completed() const { return m_bCompleted; }
    const BackupJob& job() const { return m_job; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onJobFinished();
    // Lets a worker still running (the modal loop ended early) finish, serving its reports.
    void finishWorker();

    BackupJob m_job;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_abort = nullptr;
    std::unique_ptr<ProgressRelay> m_relay;
    std::unique_ptr<QThread> m_thread;
    bool m_running = false;
    QString m_strResult;
    int m_bCompleted = 1;
};

// Shows a finished job's result: "Velquist 完了" when it ran to its end (with the information
// icon, or the warning icon when some files failed), "Velquist 中断" with the error icon
// otherwise; `addition` follows the result text.
void ShowJobOutcome(const CDlgProgressBackUp& dialog, const QString& addition = QString());
