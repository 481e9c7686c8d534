#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QPushButton;
class QTreeView;

// The folder picker: the file system's folders as a tree under a prompt, OK and "キャンセル".
// The initial folder is selected and shown when it exists; otherwise (none remembered, a folder
// that is gone, a path from another system) the home folder is. Only folders can be chosen;
// the file system's root cannot, since no path without a trailing "/" names it.
class CBrowseFolderDialog final : public QDialog
{
    Q_OBJECT
public:
    // An empty caption shows the picker's own, "フォルダ選択".
    CBrowseFolderDialog(const QString& caption, const QString& prompt, const QString& initialFolder,
                        QWidget* parent = nullptr);

    // The chosen folder, without a trailing "/", once exec() accepted; empty otherwise.
    const QString& path() const { return m_strPath; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSelected();
    // The folder the tree's current item stands for; empty for none or the root.
    QString currentFolder() const;
    void updateOk();

    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QString m_shown; // the folder selected when the picker opened
    QMetaObject::Connection m_scrollOnLoad;
    QString m_strPath;
};
