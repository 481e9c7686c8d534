#pragma once

#include "common/Choosers.h"

// File, folder and colour dialogs on screen; files and folders opened by the desktop.
class QtChoosers final : public Choosers
{
public:
    QStringList chooseFilesToOpen(const QString& title, const QString& startFolder,
                                  const QStringList& filters, bool multiple) override;
    std::optional<SaveChoice> chooseFileToSave(const QString& title, const QString& startPath,
                                               const QStringList& filters,
                                               int selectedFilter) override;
    QString chooseFolder(const QString& caption, const QString& prompt,
                         const QString& startFolder) override;
    std::optional<ColorRef> chooseColor(ColorRef initial) override;
    bool openPath(const QString& path) override;
};
