#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// Shows how far an export from the result list has come and offers 中止. The export runs on
// the user-interface thread and reports each day through advance(), which also lets the
// dialog answer; the rest of the program waits behind it.
class CDlgExportProgress final : public QDialog
{
    Q_OBJECT
public:
    // `path` is the file being written, `days` how many days go into it.
    CDlgExportProgress(const QString& path, qsizetype days, QWidget* parent = nullptr);

    // `written` days are done; false once 中止 was pressed (or the dialog closed).
    bool advance(qsizetype written);

    void reject() override;

private:
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    qsizetype m_days = 0;
    bool m_stopped = false;
};
