#include "ui/dialogs/CDlgProgressBackUp.h"

#include "common/Messages.h"
#include "files/JobProgress.h"
#include "res/AppIcon.h"
#include "res/Template143.h"
#include "ui/DialogBuilder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <algorithm>

// The worker's side of the dialog. Each report that changes the status line is handed to the
// dialog's thread, with the bar's position, and waits there until both are on the screen, so
// the screen follows the job in order and the bar moves in step with the percentage. A report
// that leaves the percentage as it was only moves the bar by less than a percent; its position
// is held back and goes with the next hand-over. Behind a walk of ten thousand entries a
// hand-over per entry would make the dialog the job's bottleneck.
class ProgressRelay final : public JobProgress
{
public:
    ProgressRelay(QDialog* dialog, QProgressBar* bar, QLabel* status, QPushButton* abort)
        : m_dialog(dialog), m_bar(bar), m_status(status), m_abort(abort)
    {
    }

    void setRange(int total) override
    {
        finish();
        onDialogThread([this, total] {
            // A range of 0 to 0 would make the bar an endless busy indicator.
            m_bar->setRange(0, std::max(total, 1));
            m_bar->setValue(0);
        });
        m_shownPosition = 0;
        m_position = 0;
    }
    void setPosition(int position) override { m_position = position; }
    void setStatusText(const QString& text) override
    {
        if (text == m_shownText)
            return; // the bar moves by less than a percent
        m_shownText = text;
        m_shownPosition = m_position;
        onDialogThread([this, text, position = m_position] {
            showPosition(position);
            m_status->setText(text);
        });
    }
    void setAbortEnabled(bool enabled) override
    {
        finish();
        onDialogThread([this, enabled] { m_abort->setEnabled(enabled); });
    }
    // Shows a position held back; called before anything else is shown and when the job ends.
    void finish()
    {
        if (m_position == m_shownPosition)
            return;
        m_shownPosition = m_position;
        onDialogThread([this, position = m_position] { showPosition(position); });
    }

private:
    void showPosition(int position)
    {
        // A tree that grew after it was counted must not stop the bar short of its end.
        m_bar->setValue(std::min(position, m_bar->maximum()));
    }
    template <typename Call> void onDialogThread(Call call)
    {
        QMetaObject::invokeMethod(m_dialog, std::move(call), Qt::BlockingQueuedConnection);
    }

    QDialog* m_dialog;
    QProgressBar* m_bar;
    QLabel* m_status;
    QPushButton* m_abort;
    // Worker side: what the job reported and what the screen shows.
    int m_position = 0;
    int m_shownPosition = 0;
    QString m_shownText;
};

CDlgProgressBackUp::CDlgProgressBackUp(QWidget* parent, const Diary& diary,
                                       const QString& backupFolder, JobKind kind)
    : QDialog(parent), m_job(diary, backupFolder, kind)
{
    // A caption without a close box: the dialog ends only when its job is over.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DialogBuilder(Template143).build(this);
    setFixedSize(size());
    setWindowIcon(ApplicationIcon());

    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(230, 255, 230));
    setPalette(background);

    m_bar = FindControl<QProgressBar>(this, ProgressId::Bar);
    m_bar->setTextVisible(false); // the status line carries the percentage
    m_abort = FindControl<QPushButton>(this, ProgressId::Abort);
    m_status = FindControl<QLabel>(this, ProgressId::Status);
    m_status->setFont(DialogFont(QStringLiteral("MS ゴシック"), 12));
    // Black on the light green whatever the theme, whose own text may be light.
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(text);
    }

    connect(m_abort, &QPushButton::clicked, this, [this] { m_job.abort(); });
    m_relay = std::make_unique<ProgressRelay>(this, m_bar, m_status, m_abort);
}

CDlgProgressBackUp::~CDlgProgressBackUp()
{
    finishWorker();
}

int CDlgProgressBackUp::exec()
{
    m_thread.reset(QThread::create([this] {
        m_job.RunJob(*m_relay);
        m_relay->finish();
        // Posted after the job's last report and last write: the dialog may end on it.
        QMetaObject::invokeMethod(this, &CDlgProgressBackUp::onJobFinished, Qt::QueuedConnection);
    }));
    m_running = true;
    m_thread->start();
    // A thread that could not be made is neither running nor finished.
    if (!m_thread->isRunning() && !m_thread->isFinished()) {
        m_running = false;
        m_strResult = QStringLiteral("処理を開始出来ませんでした。\n"
                                     "（作業用のスレッドを作れません）\n"
                                     "他のソフトを閉じてから、もう一度お試し下さい。");
        m_bCompleted = 0;
        return 0;
    }
    QDialog::exec();
    finishWorker();
    return 0;
}

void CDlgProgressBackUp::onJobFinished()
{
    m_running = false;
    m_strResult = m_job.result();
    m_bCompleted = m_job.completed();
    QDialog::done(0);
}

void CDlgProgressBackUp::finishWorker()
{
    if (!m_thread)
        return;
    if (m_running)
        m_job.abort(); // the modal loop was ended from outside: stop as soon as possible
    while (!m_thread->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents();
    if (m_running) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_running = false;
    }
}

void CDlgProgressBackUp::done(int result)
{
    if (!m_running)
        QDialog::done(result);
}

void CDlgProgressBackUp::closeEvent(QCloseEvent* event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void CDlgProgressBackUp::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept(); // neither presses a button nor closes the dialog
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ShowJobOutcome(const CDlgProgressBackUp& dialog, const QString& addition)
{
    // A job that ran to its end with files it could not copy is done, with a warning.
    if (dialog.completed() == 1)
        ShowMessage(dialog.result() + addition, QStringLiteral("Velquist 完了"),
                    dialog.job().failures() > 0 ? MessageIcon::Warning : MessageIcon::Information);
    else
        ShowMessage(dialog.result() + addition, QStringLiteral("Velquist 中断"),
                    MessageIcon::Error);
}
