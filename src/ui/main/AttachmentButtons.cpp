#include "ui/main/AttachmentButtons.h"

#include "common/Choosers.h"
#include "common/Messages.h"
#include "common/WindowsText.h"
#include "files/Paths.h"
#include "res/Template102.h"
#include "ui/DialogBuilder.h"
#include "ui/FittingCaption.h"
#include "ui/main/MainWindow.h"

#include <QPushButton>

namespace {

void inform(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Information);
}

} // namespace

AttachmentButtons::AttachmentButtons(MainWindow& window)
    : m_window(window), m_openFiles(FindControl<QPushButton>(window.widget(), MainId::OpenFiles))
{
    connect(FindControl<QPushButton>(window.widget(), MainId::SaveFiles), &QPushButton::clicked,
            this, &AttachmentButtons::saveFilesToDay);
    connect(m_openFiles, &QPushButton::clicked, this, &AttachmentButtons::openDayFolder);
}

DayAttachments AttachmentButtons::selectedDayAttachments() const
{
    return DayAttachments(m_window.context().dataFolder().path(), m_window.selectedDate());
}

QString AttachmentButtons::folderPath() const
{
    return selectedDayAttachments().folder();
}

int AttachmentButtons::refresh()
{
    const QString baseCaption = QStringLiteral("ファイル表示");
    DayAttachments attachments = selectedDayAttachments();
    const int count = attachments.count();
    if (count == 0)
        attachments.removeIfEmpty(); // a folder left empty is not kept
    SetFittingCaption(m_openFiles, count == 0
                                       ? baseCaption
                                       : QStringLiteral("%1 (%2)").arg(baseCaption).arg(count));
    m_openFiles->setEnabled(count > 0);
    emit counted(m_window.selectedDate(), count > 0);
    return count;
}

void AttachmentButtons::saveFilesToDay()
{
    if (m_window.editMode() == EditMode::ReadOnly) {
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

    const DayAttachments attachments = selectedDayAttachments();
    if (!attachments.makeFolder()) {
        ShowMessage(QStringLiteral("フォルダ生成エラー\n保存に失敗しました。"),
                    QStringLiteral("Error"), MessageIcon::Warning);
        return;
    }
    if (attachments.copyIn(paths) < paths.size()) {
        // What was copied before the failure stays, and the rest is not tried. The button keeps
        // its caption until the next refresh; the calendar shows at once what arrived.
        emit counted(m_window.selectedDate(), attachments.count() > 0);
        ShowMessage(QStringLiteral("コピーが失敗しました。"), QStringLiteral("Error"),
                    MessageIcon::Warning);
        return;
    }
    refresh();
    inform(QStringLiteral("選択ファイルを保存しました。"));
}

void AttachmentButtons::openDayFolder()
{
    if (refresh() == 0)
        return;
    const QString folder = folderPath();
    Choosers::current().openPath(folder, [folder] {
        ShowMessage(QStringLiteral("オープン出来ませんでした。\n") + folder,
                    QStringLiteral("表示失敗"), MessageIcon::Warning);
    });
}
