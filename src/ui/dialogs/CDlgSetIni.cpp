#include "ui/dialogs/CDlgSetIni.h"

#include "common/Choosers.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/DialogSettings.h"
#include "common/Messages.h"
#include "common/PasswordVerifier.h"
#include "common/ScheduleOn.h"
#include "common/Settings.h"
#include "res/Template135.h"
#include "store/BackupReminder.h"
#include "store/Diary.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/QtColor.h"
#include "ui/ReadableColours.h"
#include "ui/SettingsWriteFailure.h"
#include "ui/dialogs/CDlgImport.h"
#include "ui/dialogs/CMyEditSetini.h"
#include "ui/dialogs/CompactComboStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int launcherIds[LauncherCount] = {SettingsId::Launcher1, SettingsId::Launcher2,
                                            SettingsId::Launcher3, SettingsId::Launcher4,
                                            SettingsId::Launcher5};
constexpr int pickerIds[LauncherCount] = {SettingsId::Pick1, SettingsId::Pick2, SettingsId::Pick3,
                                          SettingsId::Pick4, SettingsId::Pick5};

// A font colour too pale to read on the light body: all three components bright (210 or
// more), or two bright ones summing above 420 with the third above 150.
bool tooLightForText(ColorRef color)
{
    int bright = 0;
    int brightSum = 0;
    int other = 0;
    for (const int part : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        if (part >= 210) {
            ++bright;
            brightSum += part;
        } else {
            other = part;
        }
    }
    return bright == 3 || (bright == 2 && brightSum > 420 && other > 150);
}

// The list item a stored text selects: the first item that begins with it, letter case
// ignored, searching from the second item round to the first; -1 when none does.
int itemBeginningWith(const QComboBox* list, const QString& text)
{
    const int count = list->count();
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (list->itemText(index).startsWith(text, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

void selectItemBeginningWith(QComboBox* list, const QString& text, int fallback)
{
    const int index = itemBeginningWith(list, text);
    list->setCurrentIndex(index >= 0 ? index : fallback);
}

void showInformation(const QString& text, const QString& title)
{
    ShowMessage(text, title, MessageIcon::Information);
}

} // namespace

CDlgSetIni::CDlgSetIni(Diary& diary, const DataContext& context, QWidget* parent)
    : QDialog(parent), m_diary(diary), m_context(context)
{
    buildControls();
    loadSettings();
}

QString CDlgSetIni::storedPasswordPlaceholder()
{
    return QString(8, QChar(0xFFFF));
}

void CDlgSetIni::buildControls()
{
    DialogBuilder builder(Template135);
    builder.build(this, [this](const ControlTemplate& control, QWidget* parent) -> QWidget* {
        if (control.kind != ControlKind::Edit && control.kind != ControlKind::PasswordEdit)
            return nullptr;
        auto* edit = new CMyEditSetini(m_changed, parent);
        if (control.kind == ControlKind::PasswordEdit)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    });
    setFixedSize(size());

    m_year = FindControl<QLineEdit>(this, SettingsId::StartYear);
    m_password = FindControl<QLineEdit>(this, SettingsId::Password);
    m_passwordRepeat = FindControl<QLineEdit>(this, SettingsId::PasswordRepeat);
    m_encrypt = FindControl<QCheckBox>(this, SettingsId::Encrypt);
    // The first edit of a box that shows the placeholder replaces all of it: typing after it,
    // or deleting one of its characters, must leave only what the user typed, never a password
    // made of the placeholder and the new text, which nobody could type at the login.
    for (QLineEdit* box : {m_password, m_passwordRepeat}) {
        connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
            const QChar placeholder = storedPasswordPlaceholder().front();
            if (text.contains(placeholder))
                box->setText(QString(text).remove(placeholder));
        });
    }
    for (int i = 0; i < LauncherCount; ++i) {
        m_launchers[i] = FindControl<QLineEdit>(this, launcherIds[i]);
        connect(FindControl<QPushButton>(this, pickerIds[i]), &QPushButton::clicked, this,
                [this, i] { pickLauncherFile(i); });
    }
    m_days = FindControl<QComboBox>(this, SettingsId::ScheduleDays);
    m_days->setInsertPolicy(QComboBox::NoInsert); // Enter in the day box adds no item
    m_days->setCompleter(nullptr);
    m_faces = FindControl<QComboBox>(this, SettingsId::FontFace);
    m_sizes = FindControl<QComboBox>(this, SettingsId::FontSize);
    m_scheduleAtStart = FindControl<QCheckBox>(this, SettingsId::ScheduleAtStart);
    m_scheduleAlways = FindControl<QRadioButton>(this, SettingsId::ScheduleAlways);
    m_scheduleWhenDue = FindControl<QRadioButton>(this, SettingsId::ScheduleWhenDue);
    m_restoreSettingsToo = FindControl<QCheckBox>(this, SettingsId::RestoreSettingsToo);
    m_reminderDays = FindControl<QLineEdit>(this, SettingsId::ReminderDays);
    m_reminderDays->setValidator(new QIntValidator(0, MaxBackupReminderDays, m_reminderDays));
    // Made after the combo boxes, so that as their sibling it is deleted after them.
    auto* comboStyle = new CompactComboStyle;
    comboStyle->setParent(this);
    for (QComboBox* list : {m_days, m_faces, m_sizes})
        list->setStyle(comboStyle);

    connect(FindControl<QPushButton>(this, SettingsId::Save), &QPushButton::clicked, this,
            &CDlgSetIni::onSave);
    connect(FindControl<QPushButton>(this, SettingsId::Close), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(FindControl<QPushButton>(this, SettingsId::TextColour), &QPushButton::clicked, this,
            &CDlgSetIni::chooseFontColor);
    connect(FindControl<QPushButton>(this, SettingsId::BodyColour), &QPushButton::clicked, this,
            &CDlgSetIni::chooseBodyColor);
    connect(FindControl<QPushButton>(this, SettingsId::ResetColours), &QPushButton::clicked, this,
            &CDlgSetIni::resetBodyColor);
    connect(FindControl<QPushButton>(this, SettingsId::Restore), &QPushButton::clicked, this,
            &CDlgSetIni::OnRestore);
    connect(FindControl<QPushButton>(this, SettingsId::Import), &QPushButton::clicked, this,
            &CDlgSetIni::OnImport);
}

void CDlgSetIni::OnImport()
{
    CDlgImport dialog(m_diary, m_context, m_beforeImport, this);
    if (dialog.exec() == QDialog::Accepted)
        m_imported = true;
}

void CDlgSetIni::loadSettings()
{
    ProfileFile& profile = m_context.settings();
    FindControl<QLabel>(this, SettingsId::Version)
        ->setText(QStringLiteral("Velquist v" VELQUIST_VERSION "\nVelquist Project"));
    m_year->setText(Settings::year(profile));

    m_loadedWord = Settings::word(profile);
    // An encrypted diary's password is the login password, though no verifier is kept.
    m_loadedEncrypted = m_diary.isSealed();
    const QString shownPassword =
        m_loadedWord.isEmpty() && !m_loadedEncrypted ? QString() : storedPasswordPlaceholder();
    m_password->setText(shownPassword);
    m_passwordRepeat->setText(shownPassword);
    m_encrypt->setChecked(m_loadedEncrypted);
    // Before the login (a first start without settings) the diary's key is not at hand.
    const bool locked = m_diary.isLocked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_password, m_passwordRepeat, m_encrypt})
        control->setEnabled(!locked);

    for (int i = 0; i < LauncherCount; ++i)
        m_launchers[i]->setText(Settings::launcher(profile, i));

    m_fontColor = m_loadedFontColor = Settings::fontColor(profile);
    m_bodyColor = m_loadedBodyColor = Settings::bodyColor(profile);
    showColors();

    // Filled afresh each time: after a restore the settings are read again.
    for (QComboBox* list : {m_faces, m_sizes, m_days})
        list->clear();
    m_faces->addItems({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝"),
                       QStringLiteral("MS UI Gothic"), QStringLiteral("ＭＳ ゴシック"),
                       QStringLiteral("ＭＳ 明朝")});
    m_loadedFace = Settings::fontFace(profile);
    // A face chosen on Windows beyond these five (メイリオ, 游明朝 ...) is shown as stored, so
    // that saving other settings keeps it.
    if (itemBeginningWith(m_faces, m_loadedFace) < 0 && IsMappedWindowsFace(m_loadedFace))
        m_faces->addItem(m_loadedFace);
    selectItemBeginningWith(m_faces, m_loadedFace, 0);

    for (int size = 8; size <= 14; ++size)
        m_sizes->addItem(QString::number(size));
    m_loadedSize = Settings::fontSize(profile);
    selectItemBeginningWith(m_sizes, m_loadedSize, 3);

    const ScheduleOn scheduleOn = Settings::scheduleOn(profile);
    m_loadedScheduleAtStart = scheduleOn.atStart;
    m_loadedScheduleAlways = scheduleOn.always;
    m_scheduleAtStart->setChecked(m_loadedScheduleAtStart != 0);
    m_scheduleAlways->setChecked(m_loadedScheduleAlways != 0);
    m_scheduleWhenDue->setChecked(m_loadedScheduleAlways == 0);

    for (int day = 1; day <= 9; ++day)
        m_days->addItem(QString::number(day));
    m_dayText = m_loadedDayText = QString::number(Settings::scheduleDays(profile, 7));
    m_days->setEditText(m_dayText);

    m_reminderDays->setText(QString::number(BackupReminderDays(profile)));

    FindControl<QLabel>(this, SettingsId::DataFolder)->setText(m_context.dataFolder().path());
    if (!m_context.safetyRoot().isEmpty())
        FindControl<QLabel>(this, SettingsId::SafetyCopies)
            ->setText(QStringLiteral("毎日の安全コピー：") + m_context.safetyRoot());
    m_restoreSettingsToo->setChecked(true);
    m_changed = false; // filling the boxes above raised it
}

bool CDlgSetIni::hasChanges()
{
    m_dayText = m_days->currentText();
    return m_faces->currentText() != m_loadedFace || m_sizes->currentText() != m_loadedSize ||
           m_bodyColor != m_loadedBodyColor || m_fontColor != m_loadedFontColor ||
           (m_scheduleAtStart->isChecked() ? 1 : 0) != m_loadedScheduleAtStart ||
           (m_scheduleAlways->isChecked() ? 1 : 0) != m_loadedScheduleAlways ||
           m_dayText != m_loadedDayText || m_encrypt->isChecked() != m_loadedEncrypted || m_changed;
}

void CDlgSetIni::onSave()
{
    if (m_year->text().isEmpty()) {
        showInformation(QStringLiteral("日記の開始年度を記入するか、復元実行でバックアップデータ"
                                       "を指定して下さい。"),
                        ApplicationName());
        return;
    }
    if (!hasChanges()) {
        accept();
        return;
    }
    if (!save())
        return;
    showInformation(QStringLiteral("設定を保存致しました。\u3000"), ApplicationName());
    accept();
}

bool CDlgSetIni::save()
{
    if (!IsValidStartYear(m_year->text(), CurrentDate().year())) {
        showInformation(QStringLiteral("Diaryの開始年度を、西暦の４桁で記入して下さい。"),
                        QStringLiteral("ERROR"));
        return false;
    }
    std::optional<QString> word;
    if (m_encrypt->isChecked() != m_loadedEncrypted)
        word = m_encrypt->isChecked() ? turnEncryptionOn() : turnEncryptionOff();
    else
        word = m_loadedEncrypted ? changeDiaryPassword() : wordToStore();
    if (!word)
        return false;

    DialogSettings values;
    values.year = m_year->text();
    values.word = *word;
    for (const QLineEdit* launcher : m_launchers)
        values.launchers.append(launcher->text());
    values.face = m_faces->currentText();
    values.size = m_sizes->currentText();
    values.fontColor = m_fontColor;
    values.bodyColor = m_bodyColor;
    values.scheduleAtStart = m_scheduleAtStart->isChecked();
    values.scheduleAlways = m_scheduleAlways->isChecked();
    values.scheduleDays = ScheduleDaysFromText(m_dayText);
    values.backupReminderDays = BackupReminderDaysFromText(m_reminderDays->text());
    ProfileFile& profile = m_context.settings();
    if (!WriteDialogSettings(profile, values)) {
        // Saying "saved" here would lose the user's settings without a word.
        TellSettingsNotWritten(profile);
        return false;
    }

    if (values.face != m_loadedFace || values.size != m_loadedSize) {
        showInformation(QStringLiteral("設定が記憶されました、\n設定を反映させるには、一旦ソフト"
                                       "を閉じる必要があります。\n"),
                        ApplicationName());
    }
    m_changed = false;
    m_loadedWord = values.word;
    m_loadedFace = values.face;
    m_loadedSize = values.size;
    m_loadedFontColor = values.fontColor;
    m_loadedBodyColor = values.bodyColor;
    m_loadedScheduleAtStart = values.scheduleAtStart ? 1 : 0;
    m_loadedScheduleAlways = values.scheduleAlways ? 1 : 0;
    m_loadedDayText = m_dayText;
    return true;
}

std::optional<QString> CDlgSetIni::passwordInBoxes(bool& untouched) const
{
    const QString shown =
        m_loadedWord.isEmpty() && !m_loadedEncrypted ? QString() : storedPasswordPlaceholder();
    untouched = m_password->text() == shown && m_passwordRepeat->text() == shown;
    if (untouched)
        return QString();
    if (m_password->text() != m_passwordRepeat->text()) {
        showInformation(QStringLiteral("ログインパスワードが、上下一致しません！"),
                        QStringLiteral("ERROR"));
        return std::nullopt;
    }
    return m_password->text();
}

// The `word` a save stores: the stored verifier while neither password box was edited, empty
// when both were emptied, else a new verifier. nullopt stops the save.
std::optional<QString> CDlgSetIni::wordToStore() const
{
    bool untouched = false;
    const std::optional<QString> typed = passwordInBoxes(untouched);
    if (!typed)
        return std::nullopt;
    if (untouched)
        return m_loadedWord;
    const QString& password = *typed;
    if (password.isEmpty())
        return QString();
    if (password.size() > MaxPasswordLength) {
        // Refused, but the other settings are still saved with the login left as it was.
        ShowMessage(QStringLiteral("EnCode: バッファー数の不足です"), ApplicationName(),
                    MessageIcon::Exclamation);
        return m_loadedWord;
    }
    const std::optional<QString> verifier = MakePasswordVerifier(password);
    if (!verifier) {
        ShowMessage(QStringLiteral("ログインパスワードを記憶出来ませんでした。"),
                    QStringLiteral("ERROR"), MessageIcon::Error);
    }
    return verifier;
}

void CDlgSetIni::pickLauncherFile(int box)
{
    // "*" and not "*.*": on this system file names need no dot.
    const QStringList chosen = Choosers::current().chooseFilesToOpen(
        QStringLiteral("開く"), QString(), {QStringLiteral("ALL Files (*)")}, false);
    if (!chosen.isEmpty())
        m_launchers[box]->setText(chosen.first());
}

void CDlgSetIni::chooseFontColor()
{
    const std::optional<ColorRef> chosen = Choosers::current().chooseColor(m_fontColor);
    if (!chosen)
        return;
    if (tooLightForText(*chosen)) {
        ShowMessage(QStringLiteral("選択した色が薄くて設定出来ません！"), ApplicationName(),
                    MessageIcon::Error);
        return;
    }
    m_fontColor = *chosen;
    showColors();
}

void CDlgSetIni::chooseBodyColor()
{
    const std::optional<ColorRef> chosen = Choosers::current().chooseColor(m_bodyColor);
    if (!chosen)
        return;
    m_bodyColor = *chosen;
    showColors();
}

void CDlgSetIni::resetBodyColor()
{
    m_bodyColor = DefaultBodyColor;
    showColors();
}

// The body colour behind the dialog and its labels, group boxes, check boxes and radio buttons; the
// font colour in the edit boxes: a preview of both before they are saved. The other side of each
// pair is set to one that reads on it, or a dark theme would put its light text on the body
// colour and the font colour on its dark fields.
void CDlgSetIni::showColors()
{
    const QColor bodyColour = ToQColor(m_bodyColor);
    QPalette body = palette();
    body.setColor(QPalette::Window, bodyColour);
    setPalette(body);
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QCheckBox*>(control) &&
            !qobject_cast<QRadioButton*>(control) && !qobject_cast<QGroupBox*>(control))
            continue;
        QPalette text = control->palette();
        text.setColor(
            QPalette::WindowText,
            ReadableOn(bodyColour, QApplication::palette(control).color(QPalette::WindowText)));
        SetIndicatorColours(text, QApplication::palette(control), bodyColour);
        control->setPalette(text);
    }
    const QColor fontColour = ToQColor(m_fontColor);
    for (QLineEdit* edit : findChildren<CMyEditSetini*>()) {
        QPalette text = edit->palette();
        text.setColor(QPalette::Text, fontColour);
        text.setColor(QPalette::Base,
                      BackgroundFor(fontColour, QApplication::palette(edit).color(QPalette::Base)));
        edit->setPalette(text);
    }
    update();
}
