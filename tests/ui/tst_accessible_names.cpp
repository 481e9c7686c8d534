/*
 * Checks that every keyboard-reachable control in the main window and its dialogs has a name a
 * screen reader can announce, and that a message box exposes its title and text. The helpers ask
 * Qt's accessibility layer for a widget's interface. spokenName prefers the text of a labelling
 * relation over the widget's own name. unnamedControls applies that rule to every child of one
 * window, and nameOf first looks a control up by its template id. The first test builds all
 * windows against a fixed day, requires each to have no unnamed control, then compares chosen
 * controls with their expected names. The second test inspects the next modal dialog before
 * closing it.
 */
#include "MainWindowFixture.h"
#include "app/CDlgLogin.h"
#include "res/Template102.h"
#include "res/Template130.h"
#include "res/Template131.h"
#include "res/Template135.h"
#include "res/Template141.h"
#include "support/NextModalDialog.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtMessagePresenter.h"
#include "ui/dialogs/CBrowseFolderDialog.h"
#include "ui/dialogs/CDlgExportProgress.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/dialogs/CDlgSearch.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/CDlgShowSchedule.h"

#include <QAccessible>
#include <QDir>
#include <QMessageBox>
#include <QTreeView>

#include <memory>

namespace {

// A fixed day, so the main window and the schedule notice open on the same data in every run.
const QDate today(2026, 12, 16);

QString s(const char16_t* text)
{
    // UTF-16 literals keep the expected Japanese names independent of the source file's narrow
    // encoding.
    return QString::fromUtf16(text);
}

QString accessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    // A widget without an accessible interface yields an empty string, which the callers treat as
    // no name at all.
    return face ? face->text(kind) : QString();
}

// What a screen reader announces a control by: the label it is told to belong to, else its
// own name (on Linux a combo box's name is its current item).
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QString();
    const auto labels = face->relations(QAccessible::Label);
    // Only the first labelling relation counts; with several labels the later ones are ignored.
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

// Every control of `window` the keyboard can reach, as a screen reader would name it: the ones
// it cannot name, by class and object name.
QStringList unnamedControls(QWidget* window)
{
    QStringList unnamed;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // A control that takes no focus cannot be reached by keyboard and is skipped. A child
        // whose window() differs belongs to its own top-level window and is left out of this one's
        // check.
        if (widget->focusPolicy() == Qt::NoFocus || widget->window() != window)
            continue; // popups are windows of their own
        // trimmed() makes a name of only spaces count as missing. Each failure reads as class,
        // object name and parent's object name, so the message points at the control.
        if (spokenName(widget).trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 %2 in %3")
                               .arg(QString::fromLatin1(widget->metaObject()->className()),
                                    widget->objectName(), widget->parentWidget()->objectName()));
    }
    return unnamed;
}

QString nameOf(QWidget* window, int id)
{
    QWidget* control = FindControl<QWidget>(window, id);
    // A control missing from the window gives "(missing)", which fails the comparison with a
    // readable value instead of dereferencing null.
    return control ? spokenName(control) : QStringLiteral("(missing)");
}

} // namespace

class AccessibleNamesTest : public QObject
{
    Q_OBJECT
private slots:
    // Font substitutions are registered once, before any window is built, so Japanese captions
    // render in a face that has the glyphs.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // Every window the program opens, each checked whole and by a few controls a person would
    // look for by name.
    void everyFocusableControlHasAName()
    {
        MainWindowFixture fixture(today);
        CVelquistDlgEX& main = fixture.open();

        // The dialogs are declared after the fixture, so the unique_ptrs destroy them before the
        // fixture and its main window go away.
        auto search = std::make_unique<CDlgSearch>(&main);
        auto settings = std::make_unique<CDlgSetIni>(&main);
        auto notice = std::make_unique<CDlgShowSchedule>(
            QList<ScheduleRow>{{s(u"明日"), s(u"2026/12/17"), s(u"木"), s(u"歯医者")}}, &main);
        auto backup = std::make_unique<CDlgProgressBackUp>(&main, QDir::tempPath(),
                                                           QDir::tempPath(), QLatin1Char('D'));
        auto exporting =
            std::make_unique<CDlgExportProgress>(QStringLiteral("/tmp/x.csv"), 3, &main);
        auto picker = std::make_unique<CBrowseFolderDialog>(
            QString(), s(u"バックアップ先のフォルダを選んでください"), QDir::homePath(), &main);
        auto login = std::make_unique<CDlgLogin>(QString(), &main);

        const QList<QWidget*> windows = {&main,        search.get(), settings.get(),
                                         notice.get(), backup.get(), exporting.get(),
                                         picker.get(), login.get()};
        // A window's title starts its failure message, so a failure names both the window and its
        // unnamed controls.
        for (QWidget* window : windows)
            QVERIFY2(unnamedControls(window).isEmpty(),
                     qPrintable(window->windowTitle() + QStringLiteral(": ") +
                                unnamedControls(window).join(QStringLiteral(", "))));

        // Controls a person would look for, each with the name it must announce; a control
        // labelled by a neighbour reports that label's text through spokenName.
        const struct
        {
            QWidget* window;
            int id;
            const char16_t* name;
        } chosen[] = {
            {&main, MainId::Weather, u"天候"},
            {&main, MainId::Free, u"枠1"},
            {&main, MainId::Feel, u"枠2"},
            {&main, MainId::Title, u"タイトル"},
            {&main, MainId::Body, u"本文"},
            {&main, MainId::YearsPastButton, u"年過去を表示"},
            {&main, MainId::Save, u"保存"},
            {search.get(), SearchId::Phrase, u"検索する語句（スペース区切り）"},
            {search.get(), SearchId::DateYear, u"抽出する年"},
            {search.get(), SearchId::DateDay, u"抽出する日"},
            {settings.get(), SettingsId::FontSize, u"文字サイズ"},
            {&main, MainId::YearsPastBox, u"年過去の年数"},
            {search.get(), SearchId::HitLimit, u"ヒット数リミット"},
            {settings.get(), SettingsId::StartYear, u"日記の開始年度（西暦4桁）"},
            {settings.get(), SettingsId::PasswordRepeat, u"ログインパスワード（確認）"},
            {settings.get(), SettingsId::Launcher3, u"起動ファイル3"},
            {settings.get(), SettingsId::Pick3, u"起動ファイル3を選ぶ"},
            {notice.get(), ScheduleNoticeId::List, u"予定一覧"},
            {login.get(), LoginId::Password, u"パスワード"},
        };
        for (const auto& control : chosen)
            QCOMPARE(nameOf(control.window, control.id), s(control.name));

        // The folder tree in the picker takes the prompt passed to the dialog as its accessible
        // name.
        QCOMPARE(accessibleText(picker->findChild<QTreeView*>(QStringLiteral("folders")),
                                QAccessible::Name),
                 s(u"バックアップ先のフォルダを選んでください"));
        // The notice says what it lists in its title, which a screen reader reads first.
        QCOMPARE(accessibleText(notice.get(), QAccessible::Name), s(u"予定告知\u3000明日の予定"));
    }

    void messageBoxIsReadWhole()
    {
        QtMessagePresenter presenter;
        QString name, description;
        // The callback is registered before present() is called, because present() blocks in the
        // box's modal loop until the callback ends it.
        OnNextModalDialog([&](QWidget* box) {
            name = accessibleText(box, QAccessible::Name);
            description = accessibleText(box, QAccessible::Description);
            // done() with Ok ends the modal loop, so present() returns and the captured name and
            // description can be compared.
            static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
        });
        presenter.present(
            {s(u"保存しました。"), s(u"Velquist"), MessageIcon::Information, MessageButtons::Ok});
        QCOMPARE(name, s(u"Velquist"));
        QCOMPARE(description, s(u"保存しました。"));
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessible_names.moc"
