// The two attachment buttons: "ファイル保存" copies chosen files into the selected day's
// folder, "ファイル表示" opens that folder in the file manager.
#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/WindowsText.h"
#include "files/Paths.h"
#include "ui/main/CVelquistDlgE.h"
#include "ui/main/DiaryCalendar.h"

namespace {

void inform(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Information);
}

} // namespace

void CVelquistDlgE::SaveFilesToDay()
{
    if (editMode() == EditMode::ReadOnly) {
        inform(
            QStringLiteral("不可ラジオボタンが選択されてますので、\nファイルの保存は出来ません。"));
        return;
    }
    // "*" and not "*.*": on this system file names need no dot.
    const QStringList files = Choosers::current().chooseFilesToOpen(
        QStringLiteral("ファイルの保存"), QString(),
        {QStringLiteral("全てのファイル(*)"),
         QStringLiteral("画像ファイル(*.jpg *.bmp *.png *.gif)")},
        true);
    if (files.isEmpty())
        return; // cancelled; the dialog cannot be confirmed without a file

    QList<QByteArray> paths;
    QString names;
    for (const QString& file : files) {
        paths.append(NativePathOf(file));
        // A name from a Windows archive is CP932; shown as Qt shows it, it would be all "?".
        const QString name =
            paths.last().isEmpty() ? FileNameOf(file) : ReadableFileName(FileNameOf(paths.last()));
        names += QStringLiteral("\"%1\"  ").arg(name);
    }
    if (ShowMessage(names + QStringLiteral("\n選択したファイルを保存しますか？"), ApplicationName(),
                    MessageIcon::Information, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;

    const DayAttachments attachments = SelectedDayAttachments();
    if (!attachments.makeFolder()) {
        ShowMessage(QStringLiteral("フォルダ生成エラー\n保存に失敗しました。"),
                    QStringLiteral("Error"), MessageIcon::Warning);
        return;
    }
    if (attachments.copyIn(paths) < paths.size()) {
        // What was copied before the failure stays, and the rest is not tried. The button keeps
        // its caption until the next refresh; the calendar shows at once what arrived.
        m_calendar->setAttached(m_calendar->selectedDate(), attachments.count() > 0);
        ShowMessage(QStringLiteral("コピーが失敗しました。"), QStringLiteral("Error"),
                    MessageIcon::Warning);
        return;
    }
    RefreshAttachmentButton();
    inform(QStringLiteral("選択ファイルを保存しました。"));
}

void CVelquistDlgE::OpenDayFolder()
{
    if (RefreshAttachmentButton() == 0)
        return;
    const QString folder = GetDayFolderPath();
    if (!Choosers::current().openPath(folder)) {
        ShowMessage(QStringLiteral("オープン出来ませんでした。\n") + folder,
                    QStringLiteral("表示失敗"), MessageIcon::Warning);
    }
}
