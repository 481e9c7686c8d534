#include "ui/dialogs/CDlgSearch.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "common/TextFields.h"
#include "res/Template130.h"
#include "store/DiaryPhraseHistory.h"
#include "store/NumericText.h"
#include "store/SearchPeriods.h"
#include "store/SearchWords.h"
#include "ui/DialogBuilder.h"
#include "ui/ReadableColours.h"
#include "ui/dialogs/CompactComboStyle.h"
#include "ui/main/MainFonts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// The smallest hit limit a search accepts.
constexpr int MinimumHitLimit = 50;

constexpr int periodIds[] = {SearchId::WordYear, SearchId::WordMonth, SearchId::DateYear,
                             SearchId::DateMonth, SearchId::DateDay};

const QColor BackgroundColour(230, 250, 200);
const QColor LabelColour(0, 0, 80);
const QColor FrameColour(150, 150, 0);

// The frames round the two sections, in dialog units.
const QRect frameUnits[] = {QRect(QPoint(8, 12), QPoint(222, 185)),
                            QRect(QPoint(8, 202), QPoint(222, 303))};

bool ask(const QString& text)
{
    return ShowMessage(text, ApplicationName(), MessageIcon::Question, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

void tell(const QString& text)
{
    ShowMessage(text, ApplicationName(), MessageIcon::Question);
}

// A state file that cannot be written costs the user their settings or their history; say so
// once and let the search go on.
void tellNotSaved(const QString& what, const QString& path, const QString& error)
{
    ShowMessage(QStringLiteral("%1を保存できませんでした。\n%2\n%3").arg(what, path, error),
                ApplicationName(), MessageIcon::Exclamation);
}

QString noWordsMessage(WordMode wordMode)
{
    static const char16_t* const headings[] = {
        u"[全ての語句を含む] から\n",
        u"[いずれかの語句を含む] から\n",
        u"[全ての語句を含み、ファイルデータがある日記を抽出] から\n",
        u"[いずれかの語句を含み、ファイルデータがある日記を抽出] から\n",
    };
    const QString noWords = QStringLiteral("検索語句がありません！");
    const int mode = static_cast<int>(wordMode);
    if (mode < 0 || mode > 3)
        return noWords; // no mode button is selected: there is no heading to give
    return QString::fromUtf16(headings[mode]) + noWords;
}

// Checks the button at `index` of an exclusive group, or none when `index` is out of range.
template <std::size_t N> void checkIndex(const std::array<QRadioButton*, N>& buttons, int index)
{
    QButtonGroup* group = buttons[0]->group();
    group->setExclusive(false); // an exclusive group never lets its checked button go
    for (std::size_t i = 0; i < N; ++i)
        buttons[i]->setChecked(static_cast<int>(i) == index);
    group->setExclusive(true);
}

template <std::size_t N> qint32 checkedIndex(const std::array<QRadioButton*, N>& buttons)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (buttons[i]->isChecked())
            return static_cast<qint32>(i);
    }
    return -1;
}

} // namespace

CDlgSearch::CDlgSearch(const Diary& diary, const DataContext& context, QWidget* parent)
    : QDialog(parent), m_diary(diary), m_context(context)
{
    buildControls();
    applyColours();
    LoadPhraseHistory();
    const SearchState state = ::LoadSearchState(m_context.dataFolder().searchCheckFile());
    fillPeriodBoxes();
    showState(state);
    qApp->installEventFilter(this); // Enter and Esc wherever the focus is
}

CDlgSearch::~CDlgSearch()
{
    qApp->removeEventFilter(this);
}

void CDlgSearch::buildControls()
{
    DialogBuilder builder(Template130);
    builder.build(this, [](const ControlTemplate& control, QWidget* parent) -> QWidget* {
        if (std::find(std::begin(periodIds), std::end(periodIds), control.id) ==
            std::end(periodIds))
            return nullptr;
        // Made here, so that the builder sizes the closed box for this font.
        auto* box = new QComboBox(parent);
        box->setFont(SizedFont(QStringLiteral("ＭＳ ゴシック"), 13, QFont::Normal, parent));
        return box;
    });
    setFixedSize(size());
    for (const QRect& frame : frameUnits)
        m_frames.append(
            QRect(QPoint(builder.units().x(frame.left()), builder.units().y(frame.top())),
                  QPoint(builder.units().x(frame.right()), builder.units().y(frame.bottom()))));

    // The section headings sit on their frame's top line, as a group box's caption does.
    for (const QLabel* label : findChildren<QLabel*>()) {
        for (const QRect& frame : std::as_const(m_frames)) {
            if (label->geometry().contains(QPoint(label->x(), frame.top())) &&
                frame.contains(label->x(), frame.top()))
                m_headings.append(label);
        }
    }

    m_phrase = FindControl<QComboBox>(this, SearchId::Phrase);
    m_phrase->setInsertPolicy(QComboBox::NoInsert); // Enter closes the dialog, adding nothing
    m_phrase->setCompleter(nullptr);
    // Japanese input is on in the phrase box whenever it has the focus.
    m_phrase->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_wordModes = {FindControl<QRadioButton>(this, SearchId::AllWords),
                   FindControl<QRadioButton>(this, SearchId::AnyWord),
                   FindControl<QRadioButton>(this, SearchId::AllWordsWithFiles),
                   FindControl<QRadioButton>(this, SearchId::AnyWordWithFiles)};
    m_dateModes = {FindControl<QRadioButton>(this, SearchId::ByDate),
                   FindControl<QRadioButton>(this, SearchId::ByDateWithFiles)};
    m_orders = {FindControl<QRadioButton>(this, SearchId::Ascending),
                FindControl<QRadioButton>(this, SearchId::Descending)};
    for (int i = 0; i < SearchFieldCount; ++i)
        m_fieldChecks[i] = FindControl<QCheckBox>(this, SearchId::TitleCheck + i);
    // Made after the boxes, so that as their sibling it is deleted after them.
    auto* comboStyle = new CompactComboStyle;
    comboStyle->setParent(this);
    for (std::size_t i = 0; i < m_periods.size(); ++i) {
        m_periods[i] = FindControl<QComboBox>(this, periodIds[i]);
        m_periods[i]->setStyle(comboStyle);
    }
    m_hitLimit = FindControl<QLineEdit>(this, SearchId::HitLimit);

    connect(FindControl<QPushButton>(this, SearchId::WordSearch), &QPushButton::clicked, this,
            [this] { search(SearchKind::Word); });
    connect(FindControl<QPushButton>(this, SearchId::DateSearch), &QPushButton::clicked, this,
            [this] { search(SearchKind::Date); });
    connect(FindControl<QPushButton>(this, SearchId::Close), &QPushButton::clicked, this,
            &QDialog::reject);
}

// The dialog's pale green behind everything; labels, radio buttons and check boxes in dark
// blue on it, the buttons' boxes and circles light on it whatever the theme.
void CDlgSearch::applyColours()
{
    QPalette background = palette();
    background.setColor(QPalette::Window, BackgroundColour);
    setPalette(background);
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QRadioButton*>(control) &&
            !qobject_cast<QCheckBox*>(control))
            continue;
        QPalette text = control->palette();
        text.setColor(QPalette::WindowText, LabelColour);
        SetIndicatorColours(text, QApplication::palette(control), BackgroundColour);
        control->setPalette(text);
    }
}

void CDlgSearch::fillPeriodBoxes()
{
    const QStringList years =
        SearchYearItems(Settings::year(m_context.settings()), CurrentDate().year());
    const QStringList items[] = {years, SearchMonthItems(), years, SearchMonthItems(),
                                 SearchDayItems()};
    for (std::size_t i = 0; i < m_periods.size(); ++i)
        m_periods[i]->addItems(items[i]);
}

void CDlgSearch::LoadPhraseHistory()
{
    m_phrase->clear();
    m_phrase->addItems(::LoadPhraseHistory(m_diary));
    m_phrase->setCurrentIndex(0); // the most recent phrase, when there is one
}

void CDlgSearch::showState(const SearchState& state)
{
    checkIndex(m_wordModes, static_cast<int>(state.wordMode));
    checkIndex(m_dateModes, static_cast<int>(state.dateMode));
    checkIndex(m_orders, state.order);
    for (int i = 0; i < SearchFieldCount; ++i)
        m_fieldChecks[i]->setChecked(state.fieldChecks[i] == 1);
    m_hitLimit->setText(state.hitLimit);
    // A stored position past the end of its box selects nothing, and so restricts nothing.
    for (std::size_t i = 0; i < m_periods.size(); ++i)
        m_periods[i]->setCurrentIndex(state.selections[i]);
}

SearchState CDlgSearch::readState() const
{
    SearchState state;
    state.wordMode = static_cast<WordMode>(checkedIndex(m_wordModes));
    state.dateMode = static_cast<DateMode>(checkedIndex(m_dateModes));
    state.order = checkedIndex(m_orders);
    for (int i = 0; i < SearchFieldCount; ++i)
        state.fieldChecks[i] = m_fieldChecks[i]->isChecked() ? 1 : 0;
    state.hitLimit = m_hitLimit->text();
    for (std::size_t i = 0; i < m_periods.size(); ++i)
        state.selections[i] = m_periods[i]->currentIndex();
    return state;
}

void CDlgSearch::search(SearchKind kind)
{
    if (ValidateSearch(kind))
        done(static_cast<int>(kind));
}

bool CDlgSearch::ValidateSearch(SearchKind kind)
{
    const SearchState state = readState();
    if (!IsNumericText(state.hitLimit)) {
        tell(QStringLiteral("ヒット数リミットの指定は、数値を設定して下さい。"));
        return false;
    }
    if (LeadingNumber(state.hitLimit) < MinimumHitLimit) {
        tell(QStringLiteral("ヒット数リミットの指定は、%1以上に設定して下さい。\n")
                 .arg(MinimumHitLimit));
        return false;
    }
    QString error;
    if (!SaveSearchState(m_context.dataFolder().searchCheckFile(), state, &error))
        tellNotSaved(QStringLiteral("検索の設定"), m_context.dataFolder().searchCheckFile(), error);

    m_request = SearchRequest();
    m_request.kind = kind;
    m_request.wordMode = state.wordMode;
    m_request.dateMode = state.dateMode;
    m_request.wordYear = m_periods[0]->currentText();
    m_request.wordMonth = m_periods[1]->currentText();
    m_request.dateYear = m_periods[2]->currentText();
    m_request.dateMonth = m_periods[3]->currentText();
    m_request.dateDay = m_periods[4]->currentText();
    m_request.fieldChecks = state.fieldChecks;
    m_request.hitLimit = state.hitLimit;
    // Any order but the first button's, none selected included, lists the newest first.
    m_request.descending = state.order != 0;
    return kind == SearchKind::Word ? acceptWords(state) : acceptDate(state);
}

bool CDlgSearch::acceptWords(const SearchState& state)
{
    const QString phrase = m_phrase->currentText();
    m_request.words = SplitSearchWords(phrase);
    if (m_request.words.isEmpty()) {
        tell(noWordsMessage(state.wordMode));
        return false;
    }
    if (std::find(state.fieldChecks.begin(), state.fieldChecks.end(), 1) ==
        state.fieldChecks.end()) {
        tell(QStringLiteral("検索するフィールドが、選択チェックされていません。"));
        return false;
    }
    QStringList shown;
    for (int i = 0; i < m_phrase->count(); ++i)
        shown.append(m_phrase->itemText(i));
    QString error;
    if (!SavePhraseHistory(m_diary, phrase, shown, &error))
        tellNotSaved(QStringLiteral("検索語句の履歴"), m_context.dataFolder().comboFile(), error);
    return true;
}

bool CDlgSearch::acceptDate(const SearchState& state)
{
    // Year, month and day all on "全": everything would be listed.
    if (state.selections[2] != 0 || state.selections[3] != 0 || state.selections[4] != 0)
        return true;
    switch (state.dateMode) {
    case DateMode::ByDate:
        return ask(QStringLiteral("全ての記録データを抽出します、\nよろしいですか？"));
    case DateMode::DaysWithFiles:
        return ask(
            QStringLiteral("ファイルデータがある日記を、全て抽出します、\nよろしいですか？"));
    default:
        return true; // the search itself reports the missing mode
    }
}

bool CDlgSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    // An open drop-down list is a window of its own and keeps its keys.
    if (!target || target->window() != this)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused push button is pressed; anywhere else Enter closes without a search.
        if (auto* button = qobject_cast<QPushButton*>(target)) {
            if (button->isEnabled())
                button->click();
        } else {
            done(QDialog::Accepted);
        }
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

// Where a heading's text lies: the label's height, from its left edge to a space past the text.
QRect CDlgSearch::headingTextRect(const QLabel* heading)
{
    const QFontMetrics metrics = heading->fontMetrics();
    const int width =
        metrics.horizontalAdvance(heading->text()) + metrics.horizontalAdvance(QLatin1Char(' '));
    QRect text = heading->geometry();
    text.setWidth(std::min(width, text.width()));
    return text;
}

void CDlgSearch::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The frame's line is broken behind the headings.
    QRegion frameArea(rect());
    for (const QLabel* heading : std::as_const(m_headings))
        frameArea -= headingTextRect(heading);
    painter.setClipRegion(frameArea);
    painter.setPen(QPen(FrameColour, 2));
    painter.setBrush(Qt::NoBrush);
    // Quarter arcs of an 8 by 8 box at each corner.
    for (const QRect& frame : m_frames)
        painter.drawRoundedRect(frame, 4, 4);
}
