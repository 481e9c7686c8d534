#pragma once

#include "common/Choosers.h"
#include "ui/DesktopOpener.h"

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
    std::optional<QString> askPassword(const QString& title, const QString& prompt) override;
    void openPath(const QString& path, std::function<void()> whenFailed) override;
    // Openers asked by openPath that have not ended yet.
    int openersRunning() const { return m_opener.running(); }

private:
    DesktopOpener m_opener;
};
