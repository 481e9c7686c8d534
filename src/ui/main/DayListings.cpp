/*
 * Runs the main window's two dialog-free listings into its result rows. The constructor fills the
 * years box and connects the years button to listYearsPast and the schedule button to
 * listComingDays. Both listings read through ReadOrTell and show the result area only when the
 * read succeeded, so a failed read leaves the list and the area as they were.
 */
#include "ui/main/DayListings.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "res/Bitmap2069.h"
#include "res/Template102.h"
#include "store/Diary.h"
#include "ui/DialogBuilder.h"
#include "ui/DiaryFailure.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CSXButton.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ResultListModel.h"

#include <QAbstractItemView>
#include <QComboBox>

DayListings::DayListings(MainWindow& window)
    : m_window(window), m_yearsBox(FindControl<QComboBox>(window.widget(), MainId::YearsPastBox))
{
    auto* yearsButton = FindControl<CSXButton>(window.widget(), MainId::YearsPastButton);
    yearsButton->setPicture(Bitmap2069Image(), 11, 12);
    fillYearsBox();
    connect(yearsButton, &QPushButton::clicked, this, &DayListings::listYearsPast);
    connect(FindControl<QPushButton>(window.widget(), MainId::ScheduleList), &QPushButton::clicked,
            this, &DayListings::listComingDays);
}

void DayListings::fillYearsBox()
{
    for (const char16_t* item : {u"3", u"5", u"7", u"10", u"20", u"30", u"全"})
        m_yearsBox->addItem(QString::fromUtf16(item));
    // The stored choice is matched case-insensitively against the items; a value matching none
    // leaves index 0, "3", selected.
    const QString chosen = Settings::yearCount(m_window.context().settings());
    m_yearsBox->setCurrentIndex(0);
    for (int i = 0; i < m_yearsBox->count(); ++i) {
        if (m_yearsBox->itemText(i).compare(chosen, Qt::CaseInsensitive) == 0) {
            m_yearsBox->setCurrentIndex(i);
            break;
        }
    }
}

void DayListings::listYearsPast()
{
    const QString count = m_yearsBox->currentText();
    ProfileFile& profile = m_window.context().settings();
    // The choice is written before the read, so a failed write is told and the listing still runs.
    if (!Settings::setYearCount(profile, count))
        TellSettingsNotWritten(profile);
    // A diary that cannot be read is told, and the list and the area stay as they were.
    if (ReadOrTell(QStringLiteral("年過去の日記を読み込めませんでした。"), [&] {
            return m_window.diary().listYearsPast(m_window.selectedDate(), count,
                                                  m_window.resultRows());
        }))
        m_window.ShowResultArea();
}

void DayListings::listComingDays()
{
    // Every listing relies on the result list's seven columns.
    if (FindControl<QAbstractItemView>(m_window.widget(), MainId::ResultList)
            ->model()
            ->columnCount() != 7) {
        // A result list of another width gets this message, and no read is made.
        ShowMessage(QStringLiteral("エラー、カラム指定が違います。"), ApplicationName(),
                    MessageIcon::Exclamation);
        return;
    }
    if (ReadOrTell(QStringLiteral("予定リストを読み込めませんでした。"), [&] {
            // Today's date is taken at each press, so a window left open over midnight lists from
            // the new day.
            return m_window.diary().listTitled(ScheduleListStatement(CurrentDate()),
                                               m_window.resultRows());
        }))
        m_window.ShowResultArea();
}
