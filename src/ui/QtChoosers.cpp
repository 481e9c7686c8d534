#include "ui/QtChoosers.h"

#include "common/PathKind.h"
#include "ui/QtColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

QStringList QtChoosers::chooseFilesToOpen(const QString& title, const QString& startFolder,
                                          const QStringList& filters, bool multiple)
{
    const QString filter = filters.join(QStringLiteral(";;"));
    if (multiple)
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, startFolder,
                                             filter);
    const QString one =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder, filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString QtChoosers::chooseFolder(const QString& caption, const QString& prompt,
                                 const QString& startFolder)
{
    // Qt's folder dialog has one title line; the prompt says what the folder is for.
    const QString title = prompt.isEmpty() ? caption : caption + QStringLiteral(" - ") + prompt;
    // A remembered folder that is gone, or one the Windows version stored ("D:\\日記"), is no
    // place to start: the chooser then starts at home, with nothing selected.
    const bool usable = QDir::isAbsolutePath(startFolder) && GetPathKind(startFolder) == 2;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title,
                                             usable ? startFolder : QDir::homePath());
}

std::optional<ColorRef> QtChoosers::chooseColor(ColorRef initial)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

bool QtChoosers::openPath(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
