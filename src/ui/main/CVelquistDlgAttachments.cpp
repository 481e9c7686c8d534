// The main window's view of the selected day's attachment folder: where it is and how many
// entries it holds, shown on the "ファイル表示" button.
#include "common/AppFiles.h"
#include "ui/main/CVelquistDlg.h"
#include "ui/main/DiaryCalendar.h"

#include <QPushButton>

DayAttachments CVelquistDlg::SelectedDayAttachments() const
{
    return DayAttachments(AppDataFolder().path(), m_calendar->selectedDate());
}

QString CVelquistDlg::GetDayFolderPath() const
{
    return SelectedDayAttachments().folder();
}

int CVelquistDlg::RefreshAttachmentButton()
{
    const QString baseCaption = QStringLiteral("ファイル表示");
    DayAttachments attachments = SelectedDayAttachments();
    const int count = attachments.count();
    if (count == 0)
        attachments.removeIfEmpty(); // a folder left empty is not kept
    m_openFiles->setText(count == 0 ? baseCaption
                                    : QStringLiteral("%1 (%2)").arg(baseCaption).arg(count));
    m_openFiles->setEnabled(count > 0);
    m_calendar->setAttached(m_calendar->selectedDate(), count > 0);
    return count;
}
