/*
 * Each chooser records its arguments in the public lists, then answers with the first entry of its
 * queue, or with the cancelled value when the queue is empty. Tests fill the queues before the
 * code under test asks. Construction installs it in Choosers and destruction installs nullptr.
 */
#include "support/ScriptedChoosers.h"

#include <QCoreApplication>

ScriptedChoosers::ScriptedChoosers()
{
    Choosers::install(this);
}

ScriptedChoosers::~ScriptedChoosers()
{
    Choosers::install(nullptr);
}

QStringList ScriptedChoosers::chooseFilesToOpen(const QString& title, const QString&,
                                                const QStringList& filters, bool)
{
    fileDialogTitles.append(title);
    fileDialogFilters.append(filters);
    // An empty queue gives an empty list, the cancelled answer.
    return nextFiles.isEmpty() ? QStringList() : nextFiles.takeFirst();
}

std::optional<SaveChoice> ScriptedChoosers::chooseFileToSave(const QString& title,
                                                             const QString& startPath,
                                                             const QStringList& filters,
                                                             int selectedFilter)
{
    saveDialogTitles.append(title);
    saveDialogStarts.append(startPath);
    saveDialogFilters.append(filters);
    saveDialogSelectedFilters.append(selectedFilter);
    // A queued SaveChoice is always a choice, so only an empty queue cancels a save. Queued
    // nullopt entries in nextColors and nextPasswords cancel one given call instead.
    if (nextSaves.isEmpty())
        return std::nullopt;
    return nextSaves.takeFirst();
}

QString ScriptedChoosers::chooseFolder(const QString& caption, const QString& prompt,
                                       const QString& startFolder)
{
    folderCaptions.append(caption);
    folderPrompts.append(prompt);
    folderStarts.append(startFolder);
    return nextFolders.isEmpty() ? QString() : nextFolders.takeFirst();
}

std::optional<ColorRef> ScriptedChoosers::chooseColor(ColorRef)
{
    // Records nothing and ignores the initial colour.
    return nextColors.isEmpty() ? std::nullopt : nextColors.takeFirst();
}

std::optional<QString> ScriptedChoosers::askPassword(const QString&, const QString& prompt)
{
    passwordPrompts.append(prompt);
    return nextPasswords.isEmpty() ? std::nullopt : nextPasswords.takeFirst();
}

void ScriptedChoosers::openPath(const QString& path, std::function<void()> whenFailed)
{
    openedPaths.append(path);
    if (!openSucceeds)
        QMetaObject::invokeMethod(QCoreApplication::instance(), whenFailed, Qt::QueuedConnection);
}
