#pragma once

#include "common/Choosers.h"

#include <QList>

// Answers choosers from queues (cancel when empty) and records every path asked to be opened;
// a failed opening is reported from the event loop, as the desktop's opener reports it.
// Installs itself for its lifetime.
class ScriptedChoosers final : public Choosers
{
public:
    ScriptedChoosers();
    ~ScriptedChoosers() override;

    QList<QStringList> nextFiles;
    QList<QString> nextFolders;
    QList<std::optional<ColorRef>> nextColors;
    QList<SaveChoice> nextSaves;
    QList<std::optional<QString>> nextPasswords;
    bool openSucceeds = true;

    QStringList openedPaths;
    QStringList fileDialogTitles;
    QList<QStringList> fileDialogFilters;
    QStringList saveDialogTitles;
    QStringList saveDialogStarts;
    QList<QStringList> saveDialogFilters;
    QList<int> saveDialogSelectedFilters;
    QStringList folderCaptions;
    QStringList folderPrompts;
    QStringList folderStarts;
    QStringList passwordPrompts;

    QStringList chooseFilesToOpen(const QString& title, const QString& startFolder,
                                  const QStringList& filters, bool multiple) override;
    std::optional<SaveChoice> chooseFileToSave(const QString& title, const QString& startPath,
                                               const QStringList& filters,
                                               int selectedFilter) override;
    QString chooseFolder(const QString& caption, const QString& prompt,
                         const QString& startFolder) override;
    std::optional<ColorRef> chooseColor(ColorRef initial) override;
    std::optional<QString> askPassword(const QString& title, const QString& prompt) override;
    void openPath(const QString& path, std::function<void()> whenFailed) override;
};
