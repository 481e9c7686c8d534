/*
 * Shows an export's progress. The constructor builds the dialog from its template, names the file
 * being written and sets the bar's range from the day count. The exporter then calls advance()
 * after each day: it moves the bar, lets pending events run so that 中止 can be pressed, and reports
 * whether reject() has set the stop flag.
 */
#include "ui/dialogs/CDlgExportProgress.h"

#include "res/AppIcon.h"
#include "res/Template150.h"
#include "ui/DialogBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace {

// A bar counts in int; a longer diary than that is shown in proportion.
int barValue(qsizetype value, qsizetype total)
{
    if (total <= INT_MAX)
        return static_cast<int>(value);
    // For example, a total of 3,000,000,000 with a value of 1,500,000,000 gives about
    // 1,073,741,823, which is half of INT_MAX, the bar's top.
    return static_cast<int>(value * static_cast<double>(INT_MAX) / static_cast<double>(total));
}

} // namespace

CDlgExportProgress::CDlgExportProgress(const QString& path, qsizetype days, QWidget* parent)
    : QDialog(parent), m_days(days)
{
    DialogBuilder(Template150).build(this);
    setFixedSize(size());
    setWindowIcon(ApplicationIcon());
    setWindowModality(Qt::WindowModal);
    m_status = FindControl<QLabel>(this, ExportProgressId::Status);
    m_status->setText(QStringLiteral("%1 に書き出しています…").arg(QFileInfo(path).fileName()));
    m_bar = FindControl<QProgressBar>(this, ExportProgressId::Bar);
    m_bar->setRange(0, barValue(days, days));
    m_bar->setValue(0);
    connect(FindControl<QPushButton>(this, ExportProgressId::Stop), &QPushButton::clicked, this,
            &CDlgExportProgress::reject);
}

bool CDlgExportProgress::advance(qsizetype written)
{
    // written is clamped to m_days, so a count beyond the total cannot push the bar past its
    // maximum.
    m_bar->setValue(barValue(std::min(written, m_days), m_days));
    QCoreApplication::processEvents();
    return !m_stopped;
}

void CDlgExportProgress::reject()
{
    m_stopped = true;
    QDialog::reject();
}
