/*
 * Fills the combo box with the file names of the five stored launcher paths and opens the chosen
 * one when the launch button is clicked. The path is read from the settings again each time.
 */
#include "ui/main/Launcher.h"

#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "common/Settings.h"
#include "files/Paths.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/main/MainWindow.h"

#include <QComboBox>
#include <QPushButton>

namespace {

constexpr int EntryCount = 5;

} // namespace

Launcher::Launcher(MainWindow& window)
    : m_window(window), m_list(FindControl<QComboBox>(window.widget(), MainId::Launcher))
{
    refill();
    connect(FindControl<QPushButton>(window.widget(), MainId::Launch), &QPushButton::clicked, this,
            [this] { launch(m_list->currentIndex()); });
}

QString Launcher::storedPath(int position) const
{
    return Settings::launcher(m_window.context().settings(), position);
}

void Launcher::refill()
{
    m_list->clear();
    for (int position = 0; position < EntryCount; ++position)
        m_list->insertItem(position, FileNameOf(storedPath(position)));
    m_list->setCurrentIndex(0);
}

void Launcher::launch(int position)
{
    if (position < 0 || position >= EntryCount)
        return;
    const QString path = storedPath(position);
    if (path.isEmpty())
        return;
    // A kind of 0 is taken as a missing path. The warning shows the path and asks for it to be
    // checked in the settings, and nothing is opened.
    if (GetPathKind(path) == 0) {
        ShowMessage(QStringLiteral("エラー：\n起動しようとしたファイルは存在しません！\n%1\n"
                                   "上記パスを、設定で再度確認して下さい。")
                        .arg(path),
                    ApplicationName(), MessageIcon::Warning);
        return;
    }
    // The desktop opens a file with its application and a folder in the file manager.
    Choosers::current().openPath(path, [path] {
        ShowMessage(QStringLiteral("オープン出来ませんでした。\n") + path,
                    QStringLiteral("表示失敗"), MessageIcon::Warning);
    });
}
