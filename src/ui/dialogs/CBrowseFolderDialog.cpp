/*
 * A modal folder picker whose tree has the home folder, removable media roots and the root "/" as
 * top items. It lists a folder's subfolders only when its item is first expanded. Each item keeps
 * its folder's path as raw file system bytes, while its label is readable text. reveal walks down
 * from the closest top item to a given folder, listing each level on the way. The user can make a
 * folder under the current item, and accept keeps the choice as text only when that text encodes
 * back to the same bytes.
 */
#include "ui/dialogs/CBrowseFolderDialog.h"

#include "common/Messages.h"
#include "common/PathKind.h"
#include "common/SystemErrorText.h"
#include "common/WindowsText.h"
#include "files/Paths.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int FolderRole = Qt::UserRole;     // the folder's path, the file system's bytes
// Set once an item has been listed, so expanding it again adds no second copy of its folders; a
// newly made folder is marked as well.
constexpr int ListedRole = Qt::UserRole + 1; // its folders are in the tree

QByteArray homeFolder()
{
    return QFile::encodeName(QDir::homePath());
}

QList<FolderPlace> defaultPlaces()
{
    return FolderPlaces(homeFolder(), RemovableMediaRoots());
}

// The initial folder as the file system's bytes, or the home folder when it names none.
QByteArray startFolder(const QString& initialFolder)
{
    // A folder the Windows version stored ("D:\日記") is no absolute path here, and a path
    // ending in "/" names nothing.
    if (!QDir::isAbsolutePath(initialFolder) || initialFolder.endsWith(QLatin1Char('/')))
        return homeFolder();
    // A name that is not UTF-8 reached the settings as replacement characters; the listing
    // finds it again.
    const QByteArray native = NativePathOf(QDir::cleanPath(initialFolder));
    // A path that GetPathKind does not report as kind 2 gives the home folder instead.
    return GetPathKind(native) == 2 ? native : homeFolder();
}

bool isHiddenName(const QByteArray& name)
{
    // Any name starting with a dot is dropped from listings; reveal can still add such a folder on
    // the way to a folder inside it.
    return name.startsWith('.');
}

// A name the user may give a new folder.
bool isFolderName(const QString& name)
{
    // Rejects an empty name, "." and "..", and anything with a slash, which would name a path
    // rather than one folder.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/'));
}

// "新しいフォルダー", or "新しいフォルダー (2)" and on when that is taken in `folder`.
QString freeNewFolderName(const QByteArray& folder)
{
    const QString base = QStringLiteral("新しいフォルダー");
    QString name = base;
    // Counts up from 2 until GetPathKind reports 0 for the name inside `folder`: with the base
    // name and "(2)" both taken, the result is "新しいフォルダー (3)".
    for (int n = 2; GetPathKind(folder + '/' + QFile::encodeName(name)) != 0; ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

} // namespace

CBrowseFolderDialog::CBrowseFolderDialog(const QString& caption, const QString& prompt,
                                         const QString& initialFolder, QWidget* parent)
    : CBrowseFolderDialog(caption, prompt, initialFolder, defaultPlaces(), parent)
{
}

CBrowseFolderDialog::CBrowseFolderDialog(const QString& caption, const QString& prompt,
                                         const QString& initialFolder,
                                         const QList<FolderPlace>& places, QWidget* parent)
    : QDialog(parent), m_folderIcon(style()->standardIcon(QStyle::SP_DirIcon))
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("フォルダ選択") : caption);

    auto* promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("prompt"));
    promptLabel->setWordWrap(true);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    // A screen reader names the tree by what it asks for.
    m_tree->setAccessibleName(prompt.isEmpty() ? QStringLiteral("フォルダ") : prompt);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The one column takes the width of its contents instead of stretching, so deep or long names
    // widen the view rather than being cut.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBrowseFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBrowseFolderDialog::reject);
    // Apart from the buttons that close the picker, at the left as the shell's picker has it.
    m_newFolder = new QPushButton(QStringLiteral("新しいフォルダー"), this);
    m_newFolder->setObjectName(QStringLiteral("newFolder"));
    // Not auto-default, so Enter goes to the dialog's default button even while this button has
    // focus.
    m_newFolder->setAutoDefault(false);
    connect(m_newFolder, &QPushButton::clicked, this, &CBrowseFolderDialog::OnNewFolder);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_newFolder);
    bottom->addWidget(buttons, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bottom);
    resize(420, 480);

    // The first place gets the home icon and the others a drive icon; "/" is added last, so every
    // absolute path has a top item that holds it.
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QIcon icon =
            style()->standardIcon(i == 0 ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon);
        addTop(places[i].label, places[i].path, icon);
    }
    addTop(QStringLiteral("/"), QByteArrayLiteral("/"),
           style()->standardIcon(QStyle::SP_ComputerIcon));

    connect(m_tree, &QTreeWidget::itemExpanded, this, &CBrowseFolderDialog::fillChildren);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CBrowseFolderDialog::updateButtons);
    // When the start folder cannot be revealed, the home folder is tried; if that fails as well,
    // select does nothing and updateButtons leaves both OK and the new-folder button disabled.
    QTreeWidgetItem* start = reveal(startFolder(initialFolder));
    select(start ? start : reveal(homeFolder()));
    updateButtons();
}

// An item is listed when it is opened; whether there is anything to open is looked up now, with
// no more than the first of the folder's entries that answers it.
void CBrowseFolderDialog::showArrowIfFolders(QTreeWidgetItem* item)
{
    item->setChildIndicatorPolicy(HasVisibleSubfolder(folderOf(item))
                                      ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicator);
}

QByteArray CBrowseFolderDialog::folderOf(const QTreeWidgetItem* item)
{
    // A null item gives an empty array, which selectedFolder and updateButtons rely on.
    return item ? item->data(0, FolderRole).toByteArray() : QByteArray();
}

QTreeWidgetItem* CBrowseFolderDialog::addTop(const QString& label, const QByteArray& folder,
                                             const QIcon& icon)
{
    auto* item = new QTreeWidgetItem(m_tree, {label});
    item->setIcon(0, icon);
    item->setToolTip(0, ReadablePath(folder));
    item->setData(0, FolderRole, folder);
    showArrowIfFolders(item);
    return item;
}

QTreeWidgetItem* CBrowseFolderDialog::folderItem(const QByteArray& parentFolder,
                                                 const QByteArray& name, const QString& label) const
{
    auto* item = new QTreeWidgetItem({label});
    item->setIcon(0, m_folderIcon);
    // The path comes from the raw name rather than the label, so a folder whose label differs from
    // its bytes is still reached.
    item->setData(0, FolderRole, ChildPath(parentFolder, name));
    showArrowIfFolders(item);
    return item;
}

QTreeWidgetItem* CBrowseFolderDialog::insertFolder(QTreeWidgetItem* parent, const QByteArray& name)
{
    const QString label = ReadableFileName(name);
    QCollator collator;
    collator.setNumericMode(true);
    int at = 0;
    // Finds the first child whose label sorts after the new one, comparing numbers by value as
    // fillChildren does: inserting "a3" among "a1", "a2", "a10" lands at index 2, before "a10".
    while (at < parent->childCount() && collator.compare(parent->child(at)->text(0), label) <= 0)
        ++at;
    QTreeWidgetItem* item = folderItem(folderOf(parent), name, label);
    parent->insertChild(at, item);
    return item;
}

void CBrowseFolderDialog::fillChildren(QTreeWidgetItem* item)
{
    if (item->data(0, ListedRole).toBool())
        return;
    // The flag is set before listing, so an empty listing is not repeated on the next expansion
    // either.
    item->setData(0, ListedRole, true);
    QList<QByteArray> names = SubfolderNames(folderOf(item));
    names.removeIf(isHiddenName);
    QList<std::pair<QString, QByteArray>> labelled;
    labelled.reserve(names.size());
    for (const QByteArray& name : std::as_const(names))
        labelled.append({ReadableFileName(name), name});
    QCollator collator;
    collator.setNumericMode(true);
    // Sorted by readable label with numeric collation, so "2" comes before "10".
    std::sort(labelled.begin(), labelled.end(),
              [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    QList<QTreeWidgetItem*> children;
    children.reserve(labelled.size());
    for (const auto& [label, name] : std::as_const(labelled))
        children.append(folderItem(folderOf(item), name, label));
    item->addChildren(children);
    // When no folder is left after hidden names are dropped, the arrow that showArrowIfFolders set
    // earlier is taken away.
    if (children.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

QTreeWidgetItem* CBrowseFolderDialog::childNamed(QTreeWidgetItem* parent,
                                                 const QByteArray& name) const
{
    // Matches on the stored path bytes rather than the label, in a linear scan of the item's
    // children.
    const QByteArray path = ChildPath(folderOf(parent), name);
    for (int i = 0; i < parent->childCount(); ++i) {
        if (folderOf(parent->child(i)) == path)
            return parent->child(i);
    }
    return nullptr;
}

QTreeWidgetItem* CBrowseFolderDialog::reveal(const QByteArray& folder)
{
    // The place that holds the folder most closely; the root holds every one.
    QTreeWidgetItem* top = nullptr;
    qsizetype held = -1;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* candidate = m_tree->topLevelItem(i);
        const QByteArray place = folderOf(candidate);
        // Adding the separator keeps "/home/user2" from counting as inside "/home/u".
        const bool holds = folder == place || place == "/" ||
                           folder.startsWith(place.endsWith('/') ? place : place + '/');
        // The longest place that holds the folder wins: with places "/home/u" and "/", the folder
        // "/home/u/docs" is held by both, and the walk starts at "/home/u".
        if (holds && place.size() > held) {
            top = candidate;
            held = place.size();
        }
    }
    if (!top)
        return nullptr;
    QTreeWidgetItem* item = top;
    // What follows the place, split on slashes: "/home/u/docs" under "/home/u" gives "" and
    // "docs", and empty pieces from a leading, doubled or trailing slash are skipped.
    const QList<QByteArray> names = folder.mid(held).split('/');
    for (const QByteArray& name : names) {
        if (name.isEmpty())
            continue;
        // Each level is listed before its child is looked up; a name that is neither listed nor
        // reported by GetPathKind as kind 2 ends the walk with nullptr.
        fillChildren(item);
        QTreeWidgetItem* child = childNamed(item, name);
        // A hidden folder is shown only on the way to the folder it holds.
        if (!child && GetPathKind(ChildPath(folderOf(item), name)) == 2)
            child = insertFolder(item, name);
        if (!child)
            return nullptr;
        // Expanding each parent on the way makes the found item visible; the itemExpanded signal
        // reaches fillChildren, which returns at once because the item is already listed.
        item->setExpanded(true);
        item = child;
    }
    return item;
}

void CBrowseFolderDialog::select(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void CBrowseFolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The view knows its height only now.
    if (QTreeWidgetItem* current = m_tree->currentItem())
        m_tree->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

QByteArray CBrowseFolderDialog::selectedFolder() const
{
    const QByteArray folder = folderOf(m_tree->currentItem());
    // An item whose path ends in a slash, such as the root "/", cannot be chosen; the empty result
    // keeps OK disabled.
    return folder.endsWith('/') ? QByteArray() : folder;
}

void CBrowseFolderDialog::updateButtons()
{
    m_ok->setEnabled(!selectedFolder().isEmpty());
    m_newFolder->setEnabled(m_tree->currentItem() != nullptr);
}

void CBrowseFolderDialog::OnNewFolder()
{
    QTreeWidgetItem* parent = m_tree->currentItem();
    if (!parent)
        return;
    const QByteArray folder = folderOf(parent);
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("新しいフォルダー"));
    ask.setLabelText(QStringLiteral("%1 の中に作るフォルダーの名前：").arg(ReadablePath(folder)));
    ask.setTextValue(freeNewFolderName(folder));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString name = ask.textValue();
    // The name is checked before anything is made; a refused name only shows a message and leaves
    // the tree as it was.
    if (!isFolderName(name)) {
        ShowMessage(QStringLiteral("「%1」という名前のフォルダーは作れません。\n"
                                   "「/」を含まない名前を入力して下さい。")
                        .arg(name),
                    ApplicationName(), MessageIcon::Exclamation);
        return;
    }
    // The name is encoded with the file system's encoding so that it can join the parent's bytes.
    const QByteArray bytes = QFile::encodeName(name);
    const QByteArray made = ChildPath(folder, bytes);
    // A nonzero result is an error number, which SystemErrorText puts into words for the message.
    if (const int error = MakeNewFolder(made); error != 0) {
        ShowMessage(QStringLiteral("フォルダーを作成できませんでした。\n%1\n%2")
                        .arg(ReadablePath(made), SystemErrorText(error)),
                    ApplicationName(), MessageIcon::Exclamation);
        return;
    }
    QTreeWidgetItem* item = nullptr;
    // An already listed parent gets the one new item inserted in sorted order; an unlisted one is
    // listed now, and that listing takes in the new folder, which childNamed then finds. A name
    // starting with a dot is dropped by such a listing, so the item can stay null and nothing is
    // selected.
    if (parent->data(0, ListedRole).toBool())
        item = insertFolder(parent, bytes);
    else
        fillChildren(parent);
    if (!item)
        item = childNamed(parent, bytes);
    // The parent now holds at least the new folder, so its arrow is shown whatever it showed
    // before.
    parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    parent->setExpanded(true);
    if (item) {
        // Made just now, it holds nothing.
        item->setData(0, ListedRole, true);
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    select(item);
}

void CBrowseFolderDialog::accept()
{
    const QByteArray folder = selectedFolder();
    if (GetPathKind(folder) != 2)
        return; // removed while the picker was open
    const QString text = QFile::decodeName(folder);
    // Every caller takes the folder as text: a name that is not UTF-8 would come back as
    // another folder's, or none.
    if (QFile::encodeName(text) != folder) {
        ShowMessage(
            QStringLiteral("このフォルダーは、名前に UTF-8 でない文字があるため選べません。\n"
                           "%1\n名前を変えるか、別のフォルダーを選んで下さい。")
                .arg(ReadablePath(folder)),
            ApplicationName(), MessageIcon::Exclamation);
        return;
    }
    // Stored before QDialog::accept closes the dialog as Accepted; after either early return
    // above, the dialog stays open.
    m_strPath = text;
    QDialog::accept();
}
