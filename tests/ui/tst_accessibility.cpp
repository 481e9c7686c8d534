#include "MainWindowFixture.h"
#include "ResultListHelpers.h"
#include "app/CDlgLogin.h"
#include "common/AppFiles.h"
#include "res/Template102.h"
#include "res/Template130.h"
#include "res/Template131.h"
#include "res/Template135.h"
#include "res/Template141.h"
#include "res/Template151.h"
#include "support/NextModalDialog.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtMessagePresenter.h"
#include "ui/dialogs/CBrowseFolderDialog.h"
#include "ui/dialogs/CDlgExportProgress.h"
#include "ui/dialogs/CDlgImport.h"
#include "ui/dialogs/CDlgProgressBackUp.h"
#include "ui/dialogs/CDlgSearch.h"
#include "ui/dialogs/CDlgSetIni.h"
#include "ui/dialogs/CDlgShowSchedule.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

const QDate today(2026, 12, 16);

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString accessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

// What a screen reader announces a control by: the label it is told to belong to, else its
// own name. On Linux a combo box's own name is its current item, which names nothing.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QString();
    const auto labels = face->relations(QAccessible::Label);
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return qobject_cast<QComboBox*>(widget) ? QString() : face->text(QAccessible::Name);
}

// Every control of `window` the keyboard can reach, as a screen reader would name it: the ones
// it cannot name, by class and object name.
QStringList unnamedControls(QWidget* window)
{
    QStringList unnamed;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->window() != window)
            continue; // popups are windows of their own
        if (spokenName(widget).trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 %2 in %3")
                               .arg(QString::fromLatin1(widget->metaObject()->className()),
                                    widget->objectName(), widget->parentWidget()->objectName()));
    }
    return unnamed;
}

// Tab, as a person presses it, until `target` has the focus; false when it never comes.
bool tabTo(QWidget* target)
{
    for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i) {
        if (!QApplication::focusWidget())
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Runs `open` and returns the texts of the popup menu it brought up, closing it; empty when
// none came.
QStringList menuOpenedBy(const std::function<void()>& open)
{
    QStringList texts;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            texts.append(action->text());
        menu->close();
        poll->stop();
    });
    poll->start();
    open();
    QTest::qWait(50); // a menu shown without a loop of its own is closed by now
    delete poll;
    return texts;
}

// What a screen reader adds to the name of the list's top left cell.
QString firstCellDescription(QWidget* list)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* cell =
        face && face->tableInterface() ? face->tableInterface()->cellAt(0, 0) : nullptr;
    return cell ? cell->text(QAccessible::Description) : QString();
}

QString nameOf(QWidget* window, int id)
{
    QWidget* control = FindControl<QWidget>(window, id);
    return control ? spokenName(control) : QStringLiteral("(missing)");
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    // Every window the program opens, each checked whole and by a few controls a person would
    // look for by name.
    void everyFocusableControlHasAName()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/20"), QStringLiteral("Dentist"));
        CVelquistDlg& main = fixture.open();
        main.OnScheduleList();

        auto search = std::make_unique<CDlgSearch>(*fixture.diary, AppDataContext(), &main);
        auto settings = std::make_unique<CDlgSetIni>(*fixture.diary, AppDataContext(), &main);
        auto notice = std::make_unique<CDlgShowSchedule>(
            QList<ScheduleRow>{{s(u"明日"), s(u"2026/12/17"), s(u"木"), s(u"歯医者")}},
            AppDataContext(), &main);
        auto backup = std::make_unique<CDlgProgressBackUp>(&main, *fixture.diary, QDir::tempPath(),
                                                           JobKind::NewBackup);
        auto exporting =
            std::make_unique<CDlgExportProgress>(QStringLiteral("/tmp/x.csv"), 3, &main);
        auto picker = std::make_unique<CBrowseFolderDialog>(
            QString(), s(u"バックアップ先のフォルダを選んでください"), QDir::homePath(), &main);
        auto login = std::make_unique<CDlgLogin>(QString(), &main);
        auto importing =
            std::make_unique<CDlgImport>(*fixture.diary, AppDataContext(), nullptr, &main);

        const QList<QWidget*> windows = {&main,        search.get(), settings.get(),
                                         notice.get(), backup.get(), exporting.get(),
                                         picker.get(), login.get(),  importing.get()};
        for (QWidget* window : windows)
            QVERIFY2(unnamedControls(window).isEmpty(),
                     qPrintable(window->windowTitle() + QStringLiteral(": ") +
                                unnamedControls(window).join(QStringLiteral(", "))));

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
            {importing.get(), ImportId::Path, u"取り込む日記の場所"},
            {importing.get(), ImportId::Format, u"形式"},
            {importing.get(), ImportId::Preview, u"取り込む内容"},
        };
        for (const auto& control : chosen)
            QCOMPARE(nameOf(control.window, control.id), s(control.name));

        QCOMPARE(accessibleText(picker->findChild<QTreeView*>(QStringLiteral("folders")),
                                QAccessible::Name),
                 s(u"バックアップ先のフォルダを選んでください"));
        // Rows are read whole, not by their first cell alone.
        QCOMPARE(firstCellDescription(ResultView(&main)), s(u"2026/12/20（日） タイトル：Dentist"));
        QCOMPARE(firstCellDescription(FindControl<QWidget>(notice.get(), ScheduleNoticeId::List)),
                 s(u"明日 2026/12/17（木） 歯医者"));
        // The notice says what it lists in its title, which a screen reader reads first.
        QCOMPARE(accessibleText(notice.get(), QAccessible::Name), s(u"予定告知\u3000明日の予定"));
    }

    // Search, open a found day, make it editable, change its title and save, with keys only.
    void searchOpenAndSaveWithKeysAlone()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/01"), QStringLiteral("Bonenkai party"));
        CVelquistDlg& window = fixture.open();

        QVERIFY(tabTo(FindControl<QPushButton>(&window, MainId::Search)));
        OnNextModalDialog([](QWidget* dialog) {
            // The dialog has the keyboard only once the platform has activated it, which a busy
            // machine delays past the start of its modal loop.
            const bool focused = QTest::qWaitFor(
                [dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); });
            if (focused && tabTo(FindControl<QComboBox>(dialog, SearchId::Phrase))) {
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bonenkai"));
                if (tabTo(FindControl<QPushButton>(dialog, SearchId::WordSearch)))
                    press(Qt::Key_Return);
            }
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject(); // a failing test still ends
        });
        press(Qt::Key_Space);
        QCOMPARE(ResultView(&window)->model()->rowCount(), 1);
        // A window manager gives the keyboard back to the window once the dialog is gone; the
        // offscreen platform does not.
        QApplication::setActiveWindow(&window);

        QVERIFY(tabTo(ResultView(&window)));
        press(Qt::Key_Space); // selects the focused row
        press(Qt::Key_Return);
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/01"));
        QCOMPARE(window.editMode(), EditMode::ReadOnly); // a past day

        QVERIFY(tabTo(FindControl<QRadioButton>(&window, MainId::EditRadio)));
        press(Qt::Key_Space);
        QCOMPARE(window.editMode(), EditMode::Editable);
        QVERIFY(tabTo(FindControl<QLineEdit>(&window, MainId::Title)));
        press(Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" 2"));
        press(Qt::Key_F12);
        QCOMPARE(MainWindowFixture::stored(QStringLiteral("2026/12/01")).title,
                 QStringLiteral("Bonenkai party 2"));
    }

    // The menu key and Shift+F10 bring up the result list's menu; the arrows move the calendar,
    // which keeps the keyboard, and the day view follows.
    void menusAndCalendarByKeys()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/20"), QStringLiteral("Dentist"));
        CVelquistDlg& window = fixture.open();
        window.OnScheduleList();
        QVERIFY(tabTo(ResultView(&window)));
        press(Qt::Key_Down);
        // The menu key reaches the focused widget as the X11 platform turns it into: a context
        // menu request from the keyboard.
        const std::function<void()> menuKey = [] {
            QWidget* focused = QApplication::focusWidget();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(),
                                      focused->mapToGlobal(QPoint()));
            QApplication::sendEvent(focused, &request);
        };
        const std::function<void()> shiftF10 = [] { press(Qt::Key_F10, Qt::ShiftModifier); };
        for (const auto& open : {menuKey, shiftF10}) {
            QApplication::setActiveWindow(&window); // back from the menu, as a window manager does
            press(Qt::Key_Space);
            const QStringList texts = menuOpenedBy(open);
            QVERIFY2(texts.contains(QStringLiteral("開く(&O)")), qPrintable(texts.join(u',')));
        }

        QVERIFY(tabTo(FindControl<QWidget>(&window, MainId::Calendar)->focusProxy()));
        press(Qt::Key_Right);
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/17"));
        press(Qt::Key_Down);
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/24"));
        press(Qt::Key_Return); // on to the day's first field
        QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(&window, MainId::Weather));

        CDlgShowSchedule notice(
            QList<ScheduleRow>{{s(u"明日"), s(u"2026/12/17"), s(u"木"), s(u"歯医者")}},
            AppDataContext(), &window);
        notice.show();
        QApplication::setActiveWindow(&notice);
        QVERIFY(tabTo(FindControl<QWidget>(&notice, ScheduleNoticeId::List)));
        press(Qt::Key_Space);
        QVERIFY(menuOpenedBy(shiftF10).contains(QStringLiteral("開く(&O)")));
    }

    // A day of the calendar is read as its whole date with its weekday and any holiday, and
    // says whether it has an entry, where Qt's grid gives the day's number alone; the day the
    // arrows move to is announced the same way.
    void calendarDaysReadTheirWholeDate()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/16"), QStringLiteral("題"));
        CVelquistDlg& window = fixture.open();
        auto* calendar = FindControl<QCalendarWidget>(&window, MainId::Calendar);
        auto* grid = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(face && face->tableInterface());
        QAccessibleTableInterface* table = face->tableInterface();
        const auto cell = [table](int row, int column) {
            QAccessibleInterface* found = table->cellAt(row, column);
            return found ? QStringList{found->text(QAccessible::Name),
                                       found->text(QAccessible::Description)}
                         : QStringList{};
        };

        // December 2026 shows from Sunday 29 November; a row of weekday names stands above.
        QCOMPARE(cell(0, 0), (QStringList{s(u"日"), QString()}));
        QCOMPARE(cell(1, 0), (QStringList{s(u"2026年11月29日 日曜日"), QString()}));
        QCOMPARE(cell(3, 3), (QStringList{s(u"2026年12月16日 水曜日"), s(u"日記あり")}));
        QCOMPARE(cell(3, 4), (QStringList{s(u"2026年12月17日 木曜日"), QString()}));
        QCOMPARE(cell(6, 6), (QStringList{s(u"2027年1月9日 土曜日"), QString()}));
        // Every cell names the day the grid draws in it.
        const QAbstractItemModel* model = grid->model();
        for (int row = 1; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString drawn = model->index(row, column).data().toString();
                QVERIFY2(cell(row, column).value(0).contains(u'月' + drawn + s(u"日 ")),
                         qPrintable(cell(row, column).value(0) + s(u" / ") + drawn));
            }
        }
        calendar->setCurrentPage(2026, 11); // from Sunday 25 October
        QCOMPARE(cell(5, 1), (QStringList{s(u"2026年11月23日 月曜日 勤労感謝の日"), QString()}));
        calendar->setCurrentPage(2026, 12);

        // The day the arrows move to is the one a screen reader is told of: the grid's focused
        // cell, and the child the grid's focus event names by Qt's numbering of a table view's
        // children (headers included, hidden or not), taken here from a plain table like it.
        QVERIFY(tabTo(grid));
        press(Qt::Key_Right);
        QCOMPARE(window.day().dateId(), QStringLiteral("2026/12/17"));
        QCOMPARE(face->focusChild()->text(QAccessible::Name), s(u"2026年12月17日 木曜日"));
        QStandardItemModel sameShape(model->rowCount(), model->columnCount());
        QTableView plain;
        plain.setModel(&sameShape);
        plain.horizontalHeader()->hide();
        plain.verticalHeader()->hide();
        QAccessibleInterface* plainFace = QAccessible::queryAccessibleInterface(&plain);
        const QModelIndex current = grid->currentIndex();
        const int announced = plainFace->indexOfChild(
            plainFace->tableInterface()->cellAt(current.row(), current.column()));
        QCOMPARE(face->childCount(), plainFace->childCount());
        QCOMPARE(face->indexOfChild(face->focusChild()), announced);
        QCOMPARE(face->child(announced)->text(QAccessible::Name), s(u"2026年12月17日 木曜日"));
    }

    // The calendar is one table to enter, not a table inside another; the first cell of each
    // schedule notice row, which the keyboard lands on, names its row; the result list's number
    // column has a heading for a screen reader, though none is drawn.
    void tablesAreNamedAndEnteredOnce()
    {
        MainWindowFixture fixture(today);
        fixture.insert(QStringLiteral("2026/12/20"), QStringLiteral("Dentist"));
        CVelquistDlg& window = fixture.open();
        window.OnScheduleList();

        auto* calendar = FindControl<QCalendarWidget>(&window, MainId::Calendar);
        QList<QAccessibleInterface*> focusableTables;
        QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(calendar)};
        while (!pending.isEmpty()) {
            QAccessibleInterface* face = pending.takeFirst();
            if (face->role() == QAccessible::Table && face->state().focusable)
                focusableTables.append(face);
            for (int i = 0; i < face->childCount(); ++i)
                pending.append(face->child(i));
        }
        QCOMPARE(focusableTables.size(), 1);
        QCOMPARE(focusableTables.first()->object(),
                 calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")));
        QCOMPARE(accessibleText(calendar, QAccessible::Name), s(u"カレンダー"));

        CDlgShowSchedule notice(
            QList<ScheduleRow>{{s(u"明日"), s(u"2026/12/17"), s(u"木"), s(u"歯医者")},
                               {s(u"3日後"), s(u"2026/12/19"), s(u"土"), s(u"旅行")}},
            AppDataContext(), &window);
        QAccessibleTableInterface* rows = QAccessible::queryAccessibleInterface(
                                              FindControl<QWidget>(&notice, ScheduleNoticeId::List))
                                              ->tableInterface();
        QCOMPARE(rows->cellAt(0, 0)->text(QAccessible::Name), s(u"3日後 2026/12/19（土） 旅行"));
        QCOMPARE(rows->cellAt(1, 0)->text(QAccessible::Name), s(u"明日 2026/12/17（木） 歯医者"));

        QAccessibleInterface* number = QAccessible::queryAccessibleInterface(ResultView(&window))
                                           ->tableInterface()
                                           ->cellAt(0, 0);
        const QList<QAccessibleInterface*> headings =
            number->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headings.size(), 1);
        QCOMPARE(headings.first()->text(QAccessible::Name), s(u"番号"));
        QVERIFY(ResultView(&window)->model()->headerData(0, Qt::Horizontal).toString().isEmpty());
    }

    void messageBoxIsReadWhole()
    {
        QtMessagePresenter presenter;
        QString name, description;
        OnNextModalDialog([&](QWidget* box) {
            name = accessibleText(box, QAccessible::Name);
            description = accessibleText(box, QAccessible::Description);
            static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
        });
        presenter.present(
            {s(u"保存しました。"), s(u"Velquist"), MessageIcon::Information, MessageButtons::Ok});
        QCOMPARE(name, s(u"Velquist"));
        QCOMPARE(description, s(u"保存しました。"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
