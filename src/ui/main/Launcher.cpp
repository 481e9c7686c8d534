#include "ui/main/Launcher.h"

#include "common/AppFiles.h"
#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/PathKind.h"
#include "common/Settings.h"
#include "files/Paths.h"

#include <QComboBox>

namespace {

constexpr int EntryCount = 5;

QString storedPath(int position)
{
    return Settings::launcher(AppProfile(), position);
}

} // namespace

void FillLauncherList(QComboBox* list)
{
    list->clear();
    for (int position = 0; position < EntryCount; ++position)
        list->insertItem(position, FileNameOf(storedPath(position)));
    list->setCurrentIndex(0);
}

void LaunchEntry(int position)
{
    if (position < 0 || position >= EntryCount)
        return;
    const QString path = storedPath(position);
    if (path.isEmpty())
        return;
    if (GetPathKind(path) == 0) {
        ShowMessage(QStringLiteral("エラー：\n起動しようとしたファイルは存在しません！\n%1\n"
                                   "上記パスを、設定で再度確認して下さい。")
                        .arg(path),
                    ApplicationName(), MessageIcon::Warning);
        return;
    }
    // The desktop opens a file with its application and a folder in the file manager.
    if (!Choosers::current().openPath(path)) {
        ShowMessage(QStringLiteral("オープン出来ませんでした。\n") + path,
                    QStringLiteral("表示失敗"), MessageIcon::Warning);
    }
}
