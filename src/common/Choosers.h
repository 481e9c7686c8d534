#pragma once

#include "common/ColorRef.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where a new file is to be written and which of the offered name filters was chosen.
struct SaveChoice
{
    QString path;
    int filter = 0; // index into the filters offered
};

// File and folder choosers, the colour chooser, the question for a password and "open this file
// or folder": one interface with a Qt implementation for the program and a scripted one for
// tests.
class Choosers
{
public:
    virtual ~Choosers() = default;

    // Empty when the user cancelled. `filters` are Qt name filters ("名前 (*.txt)").
    virtual QStringList chooseFilesToOpen(const QString& title, const QString& startFolder,
                                          const QStringList& filters, bool multiple) = 0;
    // The save chooser: `startPath` is the folder and file name offered first, `filters` are
    // Qt name filters of which `selectedFilter` is offered first; asks before an existing file
    // is replaced. nullopt when the user cancelled.
    virtual std::optional<SaveChoice> chooseFileToSave(const QString& title,
                                                       const QString& startPath,
                                                       const QStringList& filters,
                                                       int selectedFilter) = 0;
    // The folder picker: `caption` titles it (empty: the picker's own), `prompt` stands above
    // the folders, `startFolder` is selected when it exists. The chosen folder comes back
    // without a trailing "/"; empty when the user cancelled.
    virtual QString chooseFolder(const QString& caption, const QString& prompt,
                                 const QString& startFolder) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<ColorRef> chooseColor(ColorRef initial) = 0;
    // A password typed (hidden) below `prompt`, in a small dialog titled `title`; nullopt when
    // the user cancelled.
    virtual std::optional<QString> askPassword(const QString& title, const QString& prompt) = 0;
    // Opens a file with its application or a folder in the file manager. The desktop's opener
    // runs on its own and tells how it went only when it ends, so this returns at once and
    // `whenFailed` runs later, from the event loop, if the path could not be opened.
    virtual void openPath(const QString& path, std::function<void()> whenFailed) = 0;

    static Choosers& current();
    // Installs `choosers` (not owned). The program installs the Qt implementation.
    static void install(Choosers* choosers);
};
