#include "ui/dialogs/CBrowseFolderDialog.h"

#include "common/PathKind.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

CBrowseFolderDialog::CBrowseFolderDialog(const QString& caption, const QString& prompt,
                                         const QString& initialFolder, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("フォルダ選択") : caption);

    auto* promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("prompt"));
    promptLabel->setWordWrap(true);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    // A screen reader names the tree by what it asks for.
    m_tree->setAccessibleName(prompt.isEmpty() ? QStringLiteral("フォルダ") : prompt);
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBrowseFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBrowseFolderDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(420, 480);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CBrowseFolderDialog::updateOk);
    // Without an initial folder that exists the picker starts where the user's own folders
    // are, as the shell's browser starts at its root. A folder the Windows version stored
    // ("D:\日記") is no absolute path here and names nothing.
    const bool preselect = QDir::isAbsolutePath(initialFolder) && GetPathKind(initialFolder) == 2;
    m_shown = preselect ? QDir::cleanPath(initialFolder) : QDir::homePath();
    m_tree->setCurrentIndex(m_model->index(m_shown));
    // The tree fills in and re-sorts as folders are read: whenever a folder on the way is
    // read, the selected folder is brought into view again, until the user picks another.
    m_scrollOnLoad =
        connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
            const QString prefix =
                loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
            if (loaded == m_shown || m_shown.startsWith(prefix))
                showSelected();
        });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { disconnect(m_scrollOnLoad); });
    updateOk();
}

void CBrowseFolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    showSelected();
}

void CBrowseFolderDialog::showSelected()
{
    m_tree->scrollTo(m_model->index(m_shown), QAbstractItemView::PositionAtCenter);
}

QString CBrowseFolderDialog::currentFolder() const
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return {};
    const QString folder = m_model->filePath(current);
    return folder.endsWith(QLatin1Char('/')) ? QString() : folder;
}

void CBrowseFolderDialog::updateOk()
{
    m_ok->setEnabled(!currentFolder().isEmpty());
}

void CBrowseFolderDialog::accept()
{
    const QString folder = currentFolder();
    if (GetPathKind(folder) != 2)
        return; // removed while the picker was open
    m_strPath = folder;
    QDialog::accept();
}
