#pragma once

#include "files/Subfolders.h"

#include <QByteArray>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The folder picker: under a prompt, the places (the home folder, each mounted removable disk)
// and then the file system from its root, as a tree of folders; "新しいフォルダー", OK and
// "キャンセル". The initial folder is selected and in view as soon as the picker shows, when it
// exists; otherwise (none remembered, a folder that is gone, a path from another system) the
// home folder is. Folders are listed when they are opened, so even a large file system shows
// at once; hidden folders stay out of the tree unless the initial folder lies in one.
// Only folders can be chosen; the file system's root cannot, since no path without a trailing
// "/" names it. Names are kept as the file system's bytes and shown as ReadableFileName shows
// them, so a folder with a Windows (CP932) name is listed and can be opened; one whose path is
// not UTF-8 cannot be handed back as text, and choosing it says so.
class CBrowseFolderDialog final : public QDialog
{
    Q_OBJECT
public:
    // An empty caption shows the picker's own, "フォルダ選択". The places are the home folder
    // and the disks mounted in RemovableMediaRoots().
    CBrowseFolderDialog(const QString& caption, const QString& prompt, const QString& initialFolder,
                        QWidget* parent = nullptr);
    // The same with the places given.
    CBrowseFolderDialog(const QString& caption, const QString& prompt, const QString& initialFolder,
                        const QList<FolderPlace>& places, QWidget* parent = nullptr);

    // The chosen folder, without a trailing "/", once exec() accepted; empty otherwise.
    const QString& path() const { return m_strPath; }
    // The folder the selected item stands for, as the file system's bytes; empty for none and
    // for the root.
    QByteArray selectedFolder() const;

    void accept() override;
    // "新しいフォルダー": asks for a name and makes that folder inside the selected one, then
    // selects it; a failure is told.
    void OnNewFolder();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QByteArray folderOf(const QTreeWidgetItem* item);
    // The arrow that opens an item, where its folder holds a folder the tree would list.
    static void showArrowIfFolders(QTreeWidgetItem* item);
    QTreeWidgetItem* addTop(const QString& label, const QByteArray& folder, const QIcon& icon);
    QTreeWidgetItem* folderItem(const QByteArray& parentFolder, const QByteArray& name,
                                const QString& label) const;
    // Puts the folder `name` among the parent's listed folders, in order.
    QTreeWidgetItem* insertFolder(QTreeWidgetItem* parent, const QByteArray& name);
    // Lists the item's folders the first time it is opened.
    void fillChildren(QTreeWidgetItem* item);
    QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QByteArray& name) const;
    // Opens the tree down to `folder`, under the place that holds it (else the root), and
    // gives back its item; null when part of the way cannot be found.
    QTreeWidgetItem* reveal(const QByteArray& folder);
    void select(QTreeWidgetItem* item);
    void updateButtons();

    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_newFolder = nullptr;
    QIcon m_folderIcon;
    QString m_strPath;
};
