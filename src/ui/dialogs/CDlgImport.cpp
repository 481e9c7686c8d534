/*
 * Runs an import in stages that are kept in m_state. startReading reads the chosen path on a
 * worker thread, and the result comes back, queued, to readEnded. showPreview compares that result
 * with the diary and fills the preview. startImport then runs ImportJob on this thread and pumps
 * events from its progress callback so that 中止 still answers. setState enables the inputs, 中止 and
 * the bar for each stage, and updateStart decides whether 取り込み may be pressed. A read stopped by
 * the user keeps running; its result is dropped when it arrives.
 */
#include "ui/dialogs/CDlgImport.h"

#include "common/Choosers.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "common/Settings.h"
#include "common/TextFields.h"
#include "export/DiaryImport.h"
#include "export/ImportText.h"
#include "res/AppIcon.h"
#include "res/Template151.h"
#include "store/Diary.h"
#include "ui/DialogBuilder.h"
#include "ui/DiaryFailure.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <climits>

namespace {

// How often a running import lets the dialog answer: often enough for 中止 to feel immediate,
// seldom enough to cost the import nothing.
constexpr int AnswerEveryMs = 30;

// Gives the status line for each import step; a value that no case matches gives an empty text.
QString stepText(ImportStep step)
{
    switch (step) {
    case ImportStep::SafetyCopy:
        return QStringLiteral("取り込む前の日記をコピーしています…");
    case ImportStep::Attachments:
        return QStringLiteral("添付ファイルをコピーしています…");
    case ImportStep::Days:
        return QStringLiteral("日記に書き込んでいます…");
    }
    return QString();
}

// A bar counts in int; a longer import than that is shown in proportion.
int barValue(qsizetype value, qsizetype total)
{
    if (total <= INT_MAX)
        return static_cast<int>(value);
    // For example, 3,000,000,000 done of 6,000,000,000 is shown as about 1,073,741,823, half of
    // the scaled range.
    return static_cast<int>(value * static_cast<double>(INT_MAX) / static_cast<double>(total));
}

} // namespace

CDlgImport::CDlgImport(Diary& diary, const DataContext& context, std::function<bool()> beforeImport,
                       QWidget* parent)
    : QDialog(parent), m_diary(diary), m_context(context), m_beforeImport(std::move(beforeImport))
{
    DialogBuilder(Template151).build(this);
    setFixedSize(size());
    setWindowIcon(ApplicationIcon());
    m_path = FindControl<QLineEdit>(this, ImportId::Path);
    m_format = FindControl<QComboBox>(this, ImportId::Format);
    m_preview = FindControl<QPlainTextEdit>(this, ImportId::Preview);
    m_join = FindControl<QRadioButton>(this, ImportId::Join);
    m_skip = FindControl<QRadioButton>(this, ImportId::Skip);
    m_status = FindControl<QLabel>(this, ImportId::Status);
    m_bar = FindControl<QProgressBar>(this, ImportId::Bar);
    m_start = FindControl<QPushButton>(this, ImportId::Start);
    m_stop = FindControl<QPushButton>(this, ImportId::Stop);
    auto* chooseFileButton = FindControl<QPushButton>(this, ImportId::ChooseFile);
    auto* chooseFolderButton = FindControl<QPushButton>(this, ImportId::ChooseFolder);
    auto* read = FindControl<QPushButton>(this, ImportId::Read);
    auto* close = FindControl<QPushButton>(this, ImportId::Close);
    // These are the controls that setState turns off while a read or an import runs.
    m_inputs = {m_path, chooseFileButton, chooseFolderButton, m_format, read, close};

    // This first entry carries no data, so currentData() is invalid for it and startReading passes
    // no format. Each entry after it carries its ImportFormat as an int.
    m_format->addItem(QStringLiteral("中身から見分ける"));
    for (const ImportFormat format : ImportFormats())
        m_format->addItem(ImportFormatTitle(format), int(format));
    m_preview->setPlaceholderText(QStringLiteral(
        "取り込む日記のファイルかフォルダを選ぶと、取り込む内容をここに表示します。"));
    // A range of 0 to 1 at 0 shows an empty bar. The range 0 to 0, the busy indicator, is used
    // only while reading.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);

    connect(chooseFileButton, &QPushButton::clicked, this, &CDlgImport::chooseFile);
    connect(chooseFolderButton, &QPushButton::clicked, this, &CDlgImport::chooseFolder);
    connect(read, &QPushButton::clicked, this, &CDlgImport::startReading);
    // Picking another format reads the same path again at once, but only when a path has been
    // entered.
    connect(m_format, &QComboBox::activated, this, [this] {
        if (!m_path->text().isEmpty())
            startReading();
    });
    // A change of either radio button checks again whether 取り込み may be pressed.
    for (QRadioButton* radio : {m_join, m_skip})
        connect(radio, &QRadioButton::toggled, this, &CDlgImport::updateStart);
    connect(m_start, &QPushButton::clicked, this, &CDlgImport::startImport);
    connect(m_stop, &QPushButton::clicked, this, &CDlgImport::stop);
    connect(close, &QPushButton::clicked, this, &CDlgImport::reject);
    setState(State::Empty);
}

CDlgImport::~CDlgImport()
{
    // The worker's lambda uses this, so the thread must end before the dialog's members are
    // destroyed.
    if (m_reader.joinable())
        m_reader.join();
}

void CDlgImport::reject()
{
    // The Close button is off during an import, but Esc or closing the window still reaches here.
    // It becomes a stop request, which the progress callback sees at its next report.
    if (m_state == State::Importing) {
        stop();
        return;
    }
    QDialog::reject();
}

void CDlgImport::chooseFile()
{
    // The chooser opens in the folder of the current path, or in the home folder when the field is
    // empty.
    const QString start =
        m_path->text().isEmpty() ? QDir::homePath() : QFileInfo(m_path->text()).path();
    const QStringList chosen = Choosers::current().chooseFilesToOpen(
        QStringLiteral("取り込む日記のファイル"), start,
        {QStringLiteral("日記のファイル (*.zip *.json *.diary *.db *.txt *.md *.markdown *.csv)"),
         QStringLiteral("すべてのファイル (*)")},
        false);
    if (chosen.isEmpty())
        return;
    m_path->setText(chosen.first());
    startReading();
}

void CDlgImport::chooseFolder()
{
    const QString chosen = Choosers::current().chooseFolder(
        QStringLiteral("取り込み"),
        QStringLiteral("<<<<< 取り込む日記のフォルダを指定してください >>>>>"),
        m_path->text().isEmpty() ? QDir::homePath() : m_path->text());
    if (chosen.isEmpty())
        return;
    m_path->setText(chosen);
    startReading();
}

void CDlgImport::startReading()
{
    // Only one read runs at a time, and none during an import. An abandoned read still holds
    // m_reader, so a new read waits until its result has come back and the state is Empty again.
    if (m_state == State::Reading || m_state == State::Abandoned || m_state == State::Importing)
        return;
    if (m_path->text().isEmpty()) {
        m_status->setText(QStringLiteral("取り込む日記のファイルかフォルダを選んでください。"));
        return;
    }
    // The path is turned into the file system's bytes here, and the worker receives it by value
    // together with the format.
    const QByteArray path = PathBytesOfText(m_path->text());
    const QVariant chosen = m_format->currentData();
    const std::optional<ImportFormat> format =
        chosen.isValid() ? std::optional(ImportFormat(chosen.toInt())) : std::nullopt;
    // The old preview is dropped, so daysToChoose and updateStart see no stale numbers while the
    // new read runs.
    m_previewed.reset();
    m_preview->clear();
    setState(State::Reading);
    // Assigning to a std::thread that is still joinable would terminate the program, so the
    // previous thread is joined first.
    if (m_reader.joinable())
        m_reader.join(); // one that ended already
    m_reader = std::thread([this, path, format] {
        ImportedDiary read = ReadImport(path, format);
        // Queued to the dialog's thread; the dialog waits for this thread before it goes.
        QMetaObject::invokeMethod(
            this, [this, read = std::move(read)] { readEnded(read); }, Qt::QueuedConnection);
    });
}

void CDlgImport::readEnded(const ImportedDiary& read)
{
    // A read stopped by 中止 still ends here. Its result is discarded and the state goes back to
    // Empty, so that a new read can start.
    if (m_state == State::Abandoned) {
        setState(State::Empty);
        m_status->setText(QStringLiteral("読み込みを中止しました。"));
        return;
    }
    // m_source is kept for the import itself; showPreview and importOnce both work from it.
    m_source = read;
    showPreview();
}

void CDlgImport::stop()
{
    // A running read cannot be interrupted: the state only turns to Abandoned, and readEnded drops
    // the result. During an import, the flag makes the progress callback return false, and 中止 is
    // turned off so that it is asked only once.
    if (m_state == State::Reading) {
        setState(State::Abandoned);
        m_status->setText(QStringLiteral("読み込みを中止しています…"));
    } else if (m_state == State::Importing) {
        m_stopAsked = true;
        m_stop->setEnabled(false);
        m_status->setText(QStringLiteral("取り込みを中止しています…"));
    }
}

// Reads what the diary holds on the source's days and shows what an import would do.
void CDlgImport::showPreview()
{
    // At the first start the settings come before the diary is made: made here, it is the
    // diary the start-up then finds.
    if (GetPathKind(m_diary.file()) == 0)
        m_diary.prepare();
    const QString year = Settings::year(m_context.settings());
    // The settings' year is used only when IsValidStartYear accepts it against the current year;
    // otherwise 0 is passed.
    const int startYear = IsValidStartYear(year, CurrentDate().year()) ? LeadingNumber(year) : 0;
    m_previewed = ReadOrTell(QStringLiteral("日記を読めません。"), [&] {
        return PreviewImport(m_diary, m_source, startYear, CurrentDate());
    });
    // When no preview could be made, the dialog returns to Empty with a blank preview.
    if (!m_previewed) {
        m_preview->clear();
        setState(State::Empty);
        return;
    }
    QStringList lines = ImportPreviewLines(m_source, *m_previewed);
    // The separator line is added only when some days need a choice and the source's format is
    // known.
    if (daysToChoose() > 0 && m_source.format)
        lines << QString() << QStringLiteral("書き足すときの区切りの行：")
              << QStringLiteral("  ") + ImportSeparatorLine(*m_source.format);
    m_preview->setPlainText(lines.join(QLatin1Char('\n')));
    setState(State::Previewed);
}

qsizetype CDlgImport::daysToChoose() const
{
    return m_previewed ? m_previewed->daysWithText - m_previewed->sameDays : 0;
}

std::optional<ImportChoice> CDlgImport::choice() const
{
    if (m_join->isChecked())
        return ImportChoice::Join;
    if (m_skip->isChecked())
        return ImportChoice::Skip;
    return std::nullopt;
}

void CDlgImport::startImport()
{
    if (m_state != State::Previewed)
        return;
    // A false answer from the window cancels the import before anything else changes.
    if (m_beforeImport && !m_beforeImport())
        return;
    // The diary may have changed meanwhile (the day just saved): looked at again.
    showPreview();
    // The fresh preview may have failed, may find no days to import, or may now need a choice that
    // has not been made; in any of these cases the import does not start.
    if (m_state != State::Previewed || !m_start->isEnabled())
        return;
    // Any answer other than Yes cancels the import.
    if (!m_source.unreadable.isEmpty() &&
        ShowMessage(QStringLiteral("読めなかった所が %1か所あります（一覧の「読めなかった所」）。\n"
                                   "そこを除いて取り込みますか？")
                        .arg(m_source.unreadable.size()),
                    ApplicationName(), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The import runs again for as long as importOnce asks for a retry.
    while (importOnce()) {
    }
}

// One run of the import; true when it should run again (the diary was busy, and the user, told
// so, chose to try again).
bool CDlgImport::importOnce()
{
    // The stop flag from an earlier run is cleared, so that a retry does not stop at once.
    m_stopAsked = false;
    setState(State::Importing);
    QElapsedTimer sinceAnswer;
    sinceAnswer.start();
    std::optional<ImportStep> shownStep;
    const ImportOutcome outcome =
        ImportJob(m_diary, m_source, m_context.safetyRoot(), choice().value_or(ImportChoice::Join))
            .run([&](ImportStep step, qsizetype done, qsizetype total) {
                // The range is set on every report because the total can differ from step to step.
                // Both calls scale with the same total, so the value fits the range.
                m_bar->setRange(0, barValue(total, total));
                m_bar->setValue(barValue(std::min(done, total), total));
                const bool newStep = step != shownStep;
                // Once a stop has been asked, a new step does not overwrite the 取り込みを中止しています…
                // text.
                if (newStep && !m_stopAsked) {
                    shownStep = step;
                    m_status->setText(stepText(step));
                }
                // Events run at each change of step and otherwise at least every 30 ms. This is
                // where clicks on 中止 and Esc are delivered; they set m_stopAsked, which the
                // callback hands back to the job.
                if (newStep || sinceAnswer.elapsed() >= AnswerEveryMs) {
                    QCoreApplication::processEvents();
                    sinceAnswer.restart();
                }
                return !m_stopAsked;
            });
    // The state goes back to Previewed before any message, so the inputs are usable again
    // afterwards.
    setState(State::Previewed);
    switch (outcome.end) {
    case ImportOutcome::End::Done:
        ShowMessage(ImportDoneText(outcome), ApplicationName(), MessageIcon::Information);
        accept();
        return false;
    case ImportOutcome::End::Stopped:
        m_status->setText(ImportStoppedText());
        ShowMessage(ImportStoppedText(), ApplicationName(), MessageIcon::Information);
        return false;
    case ImportOutcome::End::Failed:
        break;
    }
    // For a diary that was not written, TellDiaryFailure's answer becomes the retry answer for the
    // loop in startImport.
    if (outcome.failure.kind == ImportFailure::Kind::DiaryNotWritten)
        return TellDiaryFailure(QStringLiteral("取り込めませんでした。日記は変わっていません。"),
                                outcome.failure.error);
    ShowMessage(ImportFailureText(outcome.failure), ApplicationName(), MessageIcon::Exclamation);
    return false;
}

void CDlgImport::setState(State state)
{
    m_state = state;
    const bool idle = state == State::Empty || state == State::Previewed;
    for (QWidget* input : m_inputs)
        input->setEnabled(idle || (state != State::Importing &&
                                   input->objectName() == ControlName(ImportId::Close)));
    m_stop->setEnabled(state == State::Reading || state == State::Importing);
    if (state == State::Reading) {
        m_status->setText(QStringLiteral("読み込んでいます…"));
        m_bar->setRange(0, 0); // how long a read takes is not known beforehand
    } else if (state != State::Importing) {
        // Outside reading and importing the bar is empty. During an import, the progress callback
        // sets the bar's range.
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
    }
    updateStart();
}

// 取り込み may be pressed once there are days to write and, where days have text, a choice.
void CDlgImport::updateStart()
{
    const bool previewed = m_state == State::Previewed;
    const bool choosing = previewed && daysToChoose() > 0;
    m_join->setEnabled(choosing);
    m_skip->setEnabled(choosing);
    // Previewed is set only after m_previewed holds a preview, so the preview is read only in that
    // state.
    const bool days = previewed && m_previewed->days > 0;
    // For example, 5 days to import, 2 of them with text and no radio checked: the button stays
    // off until Join or Skip is chosen.
    m_start->setEnabled(days && (!choosing || choice()));
    if (!previewed)
        return;
    // The status line is changed here only while previewed; other states set their own text.
    if (!days)
        m_status->setText(QStringLiteral("取り込める日がありません。"));
    else if (choosing && !choice())
        m_status->setText(QStringLiteral("日記に書いてある %1日をどうするか、選んでください。")
                              .arg(daysToChoose()));
    else
        m_status->setText(QStringLiteral("「取り込み」を押すと、日記に取り込みます。"));
}
