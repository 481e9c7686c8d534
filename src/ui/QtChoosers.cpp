/*
 * Implements Choosers with Qt's file, colour and input dialogs and the program's own folder
 * picker, each modal and parented to the active window, while openPath is handed to the
 * DesktopOpener member. A cancelled dialog comes back as an empty list, an empty string or an
 * empty optional.
 */
#include "ui/QtChoosers.h"

#include "ui/QtColor.h"
#include "ui/dialogs/CBrowseFolderDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

#include <algorithm>

QStringList QtChoosers::chooseFilesToOpen(const QString& title, const QString& startFolder,
                                          const QStringList& filters, bool multiple)
{
    // QFileDialog takes several filters as one string separated by ";;".
    const QString filter = filters.join(QStringLiteral(";;"));
    if (multiple)
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, startFolder,
                                             filter);
    const QString one =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder, filter);
    // An empty name means the dialog was cancelled, and it becomes an empty list, the same as
    // getOpenFileNames gives.
    return one.isEmpty() ? QStringList() : QStringList{one};
}

std::optional<SaveChoice> QtChoosers::chooseFileToSave(const QString& title,
                                                       const QString& startPath,
                                                       const QStringList& filters,
                                                       int selectedFilter)
{
    // An out-of-range selectedFilter falls back to the first filter, and with no filters the
    // string is empty: index 5 of three filters selects filters[0].
    QString selected = filters.value(selectedFilter, filters.value(0));
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, startPath,
                                     filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return std::nullopt;
    // The dialog writes the chosen filter back into `selected`; its index is reported, or 0 when
    // it matches none of the list and indexOf gives -1.
    return SaveChoice{path, static_cast<int>(std::max<qsizetype>(0, filters.indexOf(selected)))};
}

QString QtChoosers::chooseFolder(const QString& caption, const QString& prompt,
                                 const QString& startFolder)
{
    CBrowseFolderDialog picker(caption, prompt, startFolder, QApplication::activeWindow());
    return picker.exec() == QDialog::Accepted ? picker.path() : QString();
}

std::optional<ColorRef> QtChoosers::chooseColor(ColorRef initial)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
    // QColorDialog returns an invalid colour when it is cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

std::optional<QString> QtChoosers::askPassword(const QString& title, const QString& prompt)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtChoosers::openPath(const QString& path, std::function<void()> whenFailed)
{
    m_opener.open(path, std::move(whenFailed));
}
