/*
 * Qt Test cases for a folder-picking dialog and for the chooser that runs it modally. initTestCase
 * makes a home folder and a media folder with three disks inside a temporary folder, points HOME
 * at the home folder, and builds the place list that later tests share. Each test builds real
 * folders by their raw bytes, opens a picker with a title, a prompt, a starting path and places,
 * and then checks the tree labels, the selection, the OK button and the recorded messages. Folders
 * made by one test stay for the later ones, so names made under home, such as those in Documents,
 * must not clash.
 */
#include "support/NextModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedMessages.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtChoosers.h"
#include "ui/dialogs/CBrowseFolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Builds a QString from a u"" literal, so the Japanese labels compared below do not depend on how
// narrow literals are decoded.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QPushButton* OkButton(QWidget* picker)
{
    // Takes the first button in the picker's only button box as OK; every check on OK relies on
    // that order.
    return qobject_cast<QPushButton*>(picker->findChild<QDialogButtonBox*>()->buttons().value(0));
}

QTreeWidget* Tree(const QWidget* picker)
{
    // Looks the tree up by its object name on each call, so every helper sees the picker's current
    // tree.
    return picker->findChild<QTreeWidget*>(QStringLiteral("folders"));
}

QStringList TopLabels(const QWidget* picker)
{
    // Collects the column-0 text of each top-level item, top to bottom, which is the place order
    // the picker shows.
    QStringList labels;
    for (int i = 0; i < Tree(picker)->topLevelItemCount(); ++i)
        labels.append(Tree(picker)->topLevelItem(i)->text(0));
    return labels;
}

// The labels from the top of the tree down to the selected item.
QStringList SelectedWay(const QWidget* picker)
{
    // Walks from the current item up through its parents, prepending each label, so the list reads
    // root first; it is empty when nothing is selected.
    QStringList way;
    for (const QTreeWidgetItem* item = Tree(picker)->currentItem(); item; item = item->parent())
        way.prepend(item->text(0));
    return way;
}

// Makes the folder and those above it by their bytes: Qt's own calls would make a name that is
// not UTF-8 into another.
bool Mkpath(const QByteArray& path)
{
    // The search starts at index 1 so that a leading "/" never yields mkdir(""). For
    // "/t/home/Documents" it makes "/t" and then "/t/home", ignoring their errors because they may
    // already exist. Only the last step's result counts, and an existing folder is treated as
    // success.
    for (qsizetype slash = path.indexOf('/', 1); slash != -1; slash = path.indexOf('/', slash + 1))
        mkdir(path.left(slash).constData(), 0700);
    return mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

class FolderPickerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raw bytes of the home path, compared directly with selectedFolder(), which the tests read as
    // bytes.
    QByteArray m_home;
    QByteArray m_media;
    // Built once in initTestCase and passed to most pickers. Its order matches the tree's
    // top-level order without the root.
    QList<FolderPlace> m_places;

private slots:
    void initTestCase()
    {
        RegisterJapaneseFontSubstitutions();
        QVERIFY(m_dir.isValid());
        // encodeName gives the same bytes that mkdir uses and that the picker reports.
        m_home = QFile::encodeName(m_dir.filePath(QStringLiteral("home")));
        m_media = QFile::encodeName(m_dir.filePath(QStringLiteral("media/me")));
        // The default places start at the home folder; the real one is none of the tests'.
        qputenv("HOME", m_home);
        QVERIFY(Mkpath(m_home + "/Documents"));
        QVERIFY(Mkpath(m_media + "/USB10"));
        QVERIFY(Mkpath(m_media + "/USB9"));
        QVERIFY(Mkpath(m_media + "/" + QFile::encodeName(s(u"SDカード"))));
        // The second media root climbs out of the temporary folder to a folder that is never made.
        // This gives placesComeFirst a media folder that is missing.
        m_places = FolderPlaces(m_home, {m_media, m_media + "/../../gone"});
    }

    void placesComeFirst()
    {
        QCOMPARE(m_places.first().path, m_home);
        CBrowseFolderDialog picker(QString(), QString(), QString(), m_places);
        // Home, the disks by name (numbers by value), and the file system last; a media
        // folder that is not there lists nothing.
        QCOMPARE(TopLabels(&picker),
                 (QStringList{s(u"ホーム"), s(u"SDカード"), s(u"USB9"), s(u"USB10"), s(u"/")}));
        // Index 2 being USB9 shows that the place list holds the disks in the tree's sorted order
        // after home.
        QCOMPARE(m_places[2].path, m_media + "/USB9");
        // Without a folder to start in, the picker is at home, the place.
        QCOMPARE(picker.selectedFolder(), m_home);
        QCOMPARE(SelectedWay(&picker), QStringList{s(u"ホーム")});
    }

    void initialFolderIsSelectedAndInView()
    {
        // Enough folders on the way that the chosen one starts far out of view.
        QByteArray way = m_home + "/Documents";
        // Three levels of 60 sibling folders each; the path continues through a42, b42 and c42.
        // The many rows above the selection make sure it starts out of view.
        for (const char* level : {"a", "b", "c"}) {
            for (int i = 0; i < 60; ++i)
                QVERIFY(Mkpath(way + '/' + level + QByteArray::number(i)));
            // After the loop, way ends in "/Documents/a42/b42/c42".
            way += QByteArray("/") + level + "42";
        }
        const QByteArray disk = m_media + "/USB9/backups";
        QVERIFY(Mkpath(disk));

        CBrowseFolderDialog picker(s(u"バックアップ"),
                                   s(u"<<<<< バックアップ先フォルダを指定 >>>>>"),
                                   QFile::decodeName(way), m_places);
        QCOMPARE(picker.windowTitle(), s(u"バックアップ"));
        QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("prompt"))->text(),
                 s(u"<<<<< バックアップ先フォルダを指定 >>>>>"));
        QCOMPARE(picker.selectedFolder(), way);
        // Under the place that holds it, not under the root.
        QCOMPARE(SelectedWay(&picker),
                 (QStringList{s(u"ホーム"), s(u"Documents"), s(u"a42"), s(u"b42"), s(u"c42")}));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTreeWidget* tree = Tree(&picker);
        // The item's rect lying inside the viewport, together with a scroll value above zero,
        // shows that the tree had to scroll to reveal the item.
        QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(tree->currentItem())));
        QVERIFY(tree->verticalScrollBar()->value() > 0);
        QVERIFY(OkButton(&picker)->isEnabled());
        SaveScreenshotIfAsked(&picker, QStringLiteral("folder_picker"));
        QTest::mouseClick(OkButton(&picker), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // path() gives the accepted folder as decoded text, while selectedFolder() gives bytes.
        QCOMPARE(picker.path(), QFile::decodeName(way));

        // A folder on a disk is found under the disk; one with a trailing "/" names nothing.
        CBrowseFolderDialog onDisk(QString(), QString(), QFile::decodeName(disk), m_places);
        QCOMPARE(SelectedWay(&onDisk), (QStringList{s(u"USB9"), s(u"backups")}));
        CBrowseFolderDialog slashed(QString(), QString(), QFile::decodeName(disk) + u'/', m_places);
        // The trailing "/" makes the start unmatched, so the picker falls back to home, as it does
        // for the rows of the next test.
        QCOMPARE(slashed.selectedFolder(), m_home);
    }

    void startsAtHomeWithoutAFolderToSelect_data()
    {
        QTest::addColumn<QString>("initial");
        // A folder that was never made inside the temporary folder.
        QTest::newRow("gone") << m_dir.filePath(QStringLiteral("gone"));
        QTest::newRow("Windows path") << QStringLiteral("C:\\Users\\me\\Documents");
        QTest::newRow("relative") << QStringLiteral("home");
        QTest::newRow("empty") << QString();
    }
    void startsAtHomeWithoutAFolderToSelect()
    {
        QFETCH(QString, initial);
        const QString file = QFile::decodeName(m_home) + QStringLiteral("/file.txt");
        // Creates an empty file in home. Passing a file as the start must also fall back to home,
        // since it is not a folder.
        QFile(file).open(QIODevice::WriteOnly);
        for (const QString& start : {initial, file}) {
            // No places are passed here, so the default places apply, and they start at the HOME
            // set in initTestCase.
            CBrowseFolderDialog picker(QString(), QString(), start);
            QCOMPARE(picker.selectedFolder(), m_home);
            QVERIFY(OkButton(&picker)->isEnabled());
            // The file system's root cannot be chosen: no path without a trailing "/" names it.
            QTreeWidget* tree = Tree(&picker);
            // The root is the last top-level item, as placesComeFirst shows.
            tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1));
            QCOMPARE(tree->currentItem()->text(0), QStringLiteral("/"));
            QVERIFY(!OkButton(&picker)->isEnabled());
        }
    }

    void foldersOnlyAndHiddenOnlyOnTheWay()
    {
        const QByteArray base = m_home + "/shown";
        QVERIFY(Mkpath(base + "/.secret/inner"));
        QVERIFY(Mkpath(base + "/.other"));
        QVERIFY(Mkpath(base + "/visible"));
        QFile(QFile::decodeName(base + "/note.txt")).open(QIODevice::WriteOnly);
        // The symlink points at a folder, so the picker should treat it as a folder too.
        QVERIFY(
            QFile::link(QFile::decodeName(base + "/visible"), QFile::decodeName(base + "/link")));

        CBrowseFolderDialog picker(QString(), QString(), QFile::decodeName(base + "/.secret/inner"),
                                   m_places);
        QCOMPARE(picker.selectedFolder(), base + "/.secret/inner");
        // The selection is inner; its parent is .secret and its grandparent is shown.
        const QTreeWidgetItem* shown = Tree(&picker)->currentItem()->parent()->parent();
        QStringList children;
        for (int i = 0; i < shown->childCount(); ++i)
            children.append(shown->child(i)->text(0));
        // .secret is listed only because it lies on the way to the selection: .other stays hidden,
        // note.txt is left out and the link appears as a folder.
        QCOMPARE(children, (QStringList{s(u".secret"), s(u"link"), s(u"visible")}));
    }

    // Only a folder that holds a folder the picker would list shows an arrow to open it.
    void arrowsOnlyWhereThereIsSomethingToOpen()
    {
        const QByteArray base = m_home + "/arrows";
        QVERIFY(Mkpath(base + "/empty"));
        QVERIFY(Mkpath(base + "/filesOnly"));
        QFile(QFile::decodeName(base + "/filesOnly/note.txt")).open(QIODevice::WriteOnly);
        QVERIFY(Mkpath(base + "/hiddenOnly/.cache"));
        QVERIFY(Mkpath(base + "/nested/inner"));
        QVERIFY(Mkpath(base + "/linked"));
        QVERIFY(QFile::link(QFile::decodeName(base + "/nested"),
                            QFile::decodeName(base + "/linked/toNested")));

        CBrowseFolderDialog picker(QString(), QString(), QFile::decodeName(base), m_places);
        QCOMPARE(picker.selectedFolder(), base);
        QTreeWidgetItem* arrows = Tree(&picker)->currentItem();
        arrows->setExpanded(true);
        QStringList withArrow;
        QStringList without;
        for (int i = 0; i < arrows->childCount(); ++i) {
            const QTreeWidgetItem* child = arrows->child(i);
            // An arrow counts as shown for ShowIndicator, or for DontShowIndicatorWhenChildless
            // when there are real children; any other policy counts as no arrow.
            const bool arrow =
                child->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator ||
                (child->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicatorWhenChildless &&
                 child->childCount() > 0);
            (arrow ? withArrow : without).append(child->text(0));
        }
        // linked gets an arrow although it holds only a symlink, because the link leads to a
        // folder; hiddenOnly holds only a hidden folder and gets none.
        QCOMPARE(withArrow, (QStringList{s(u"linked"), s(u"nested")}));
        QCOMPARE(without, (QStringList{s(u"empty"), s(u"filesOnly"), s(u"hiddenOnly")}));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        SaveScreenshotIfAsked(&picker, QStringLiteral("folder_picker_arrows"));
    }

    void newFolderIsMadeAndSelected()
    {
        ScriptedMessages messages;
        const QByteArray parent = m_home + "/Documents";
        CBrowseFolderDialog picker(QString(), QString(), QFile::decodeName(parent), m_places);
        auto* button = picker.findChild<QPushButton*>(QStringLiteral("newFolder"));
        QCOMPARE(button->text(), s(u"新しいフォルダー"));

        // Queues a handler for the next modal dialog, then clicks the button that opens it. The
        // handler checks that the dialog is an input dialog, records the offered default name,
        // replaces it with name and accepts.
        const auto makeNamed = [&](const QString& name, QString* offered = nullptr) {
            OnNextModalDialog([name, offered](QWidget* dialog) {
                auto* ask = qobject_cast<QInputDialog*>(dialog);
                QVERIFY(ask);
                if (offered)
                    *offered = ask->textValue();
                ask->setTextValue(name);
                ask->accept();
            });
            QTest::mouseClick(button, Qt::LeftButton);
        };

        QString offered;
        makeNamed(s(u"新しいフォルダー"), &offered);
        QCOMPARE(offered, s(u"新しいフォルダー"));
        const QByteArray made = parent + "/" + QFile::encodeName(offered);
        QCOMPARE(picker.selectedFolder(), made);
        // Zero-initialised before stat fills it.
        struct stat status
        {
        };
        QCOMPARE(stat(made.constData(), &status), 0);
        // Only the permission bits are compared, so the file-type bits do not matter.
        QCOMPARE(status.st_mode & 0777, mode_t(0700));
        QVERIFY(messages.shown().isEmpty());

        // Made inside the new one, whose name is free again; the next in Documents is (2).
        makeNamed(s(u"写真"), &offered);
        // The same default is offered because the new folder, now selected, holds nothing by that
        // name.
        QCOMPARE(offered, s(u"新しいフォルダー"));
        QCOMPARE(picker.selectedFolder(), made + "/" + QFile::encodeName(s(u"写真")));
        QCOMPARE(SelectedWay(&picker).mid(1),
                 (QStringList{s(u"Documents"), s(u"新しいフォルダー"), s(u"写真")}));
        // Moves the selection up two levels from 写真 to Documents, where the default name is now
        // taken.
        Tree(&picker)->setCurrentItem(Tree(&picker)->currentItem()->parent()->parent());
        makeNamed(QString(), &offered);
        QCOMPARE(offered, s(u"新しいフォルダー (2)"));
        QCOMPARE(picker.selectedFolder(), parent); // an empty name makes nothing
        // One message has been recorded since the empty list was checked.
        QCOMPARE(messages.shown().size(), 1);

        // A name that is taken, or not a name: told, nothing made, the selection kept.
        messages.clear();
        // The slash makes this more than a single folder name, so it is refused before anything is
        // made.
        makeNamed(s(u"写真/.."));
        // The selection is Documents again, so this name already exists there; the message names
        // the full path that could not be made.
        makeNamed(s(u"新しいフォルダー"));
        QCOMPARE(messages.shown().size(), 2);
        QVERIFY(messages.shown()[0].text.startsWith(
            s(u"「写真/..」という名前のフォルダーは作れません。")));
        QVERIFY(messages.shown()[1].text.startsWith(s(u"フォルダーを作成できませんでした。\n") +
                                                    QFile::decodeName(made) + u'\n'));
        QCOMPARE(messages.shown()[1].icon, MessageIcon::Exclamation);
        QCOMPARE(picker.selectedFolder(), parent);
    }

    void windowsNamesAreShownAndKept()
    {
        ScriptedMessages messages;
        // "日記" as the Windows version names it, in CP932.
        const QByteArray diary = m_home + "/\x93\xfa\x8b\x4c";
        QVERIFY(Mkpath(diary + "/sub"));
        // The path as the settings hold it after Qt read the name.
        const QString asText = QFile::decodeName(diary + "/sub");
        // The replacement character proves that decodeName could not keep these bytes, so this
        // text cannot lead back to the folder on its own.
        QVERIFY(asText.contains(QChar::ReplacementCharacter));

        CBrowseFolderDialog picker(QString(), QString(), asText, m_places);
        // The picker still finds the real folder by its bytes, while the tree label shows the name
        // in readable form.
        QCOMPARE(picker.selectedFolder(), diary + "/sub");
        QCOMPARE(SelectedWay(&picker), (QStringList{s(u"ホーム"), s(u"日記"), s(u"sub")}));
        // As text the path would name another folder: refused, and said why.
        picker.accept();
        // Accepting is refused: path() stays empty, and the single message shows the readable
        // path.
        QVERIFY(picker.path().isEmpty());
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(messages.shown()[0].text.contains(QFile::decodeName(m_home) + s(u"/日記/sub")));
        // Qt could not remove these with the temporary folder.
        QCOMPARE(rmdir((diary + "/sub").constData()), 0);
        QCOMPARE(rmdir(diary.constData()), 0);
    }

    void chooserRunsThePickerModally()
    {
        QtChoosers choosers;
        const QString folder = QFile::decodeName(m_home) + QStringLiteral("/chosen");
        QDir().mkpath(folder);
        OnNextModalDialog(
            [](QWidget* picker) { QTest::mouseClick(OkButton(picker), Qt::LeftButton); });
        // The queued handler clicks OK inside the modal run, so chooseFolder returns the starting
        // folder.
        QCOMPARE(choosers.chooseFolder(QStringLiteral("復元実行"), QStringLiteral("p"), folder),
                 folder);
        OnNextModalDialog([](QWidget* picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("復元実行"));
            QTest::keyClick(picker, Qt::Key_Escape);
        });
        // Escape cancels the picker, and chooseFolder then returns an empty string.
        QCOMPARE(choosers.chooseFolder(QStringLiteral("復元実行"), QStringLiteral("p"), folder),
                 QString());
    }
};

QTEST_MAIN(FolderPickerTest)
#include "tst_folder_picker.moc"
