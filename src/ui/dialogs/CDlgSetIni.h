#pragma once

#include "common/ColorRef.h"
#include "common/DataContext.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Diary;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The settings dialog "設定": starting year, login password and the diary's encryption, launcher
// paths, schedule notice, font and colours, and the days after which a backup is asked for. It
// shows what the settings file holds, previews both colours while open, and writes every SETUP and
// FONT key on "保存" when something changed. It ends accepted after a save or an unchanged "保存",
// rejected when closed.
class CDlgSetIni final : public QDialog
{
    Q_OBJECT
public:
    // Reads the settings file of `context` at once. `parent` is null at start-up, the main
    // window later. 復元実行 restores into `diary`.
    CDlgSetIni(Diary& diary, const DataContext& context, QWidget* parent = nullptr);

    // What both password boxes hold while a stored password is left as it is: the stored one
    // cannot be shown, and no key produces these characters, so it is never typed by chance.
    static QString storedPasswordPlaceholder();

    // "復元実行": asks for a backup, checks it, and restores the database (and, when
    // "設定データも復元" is ticked, the settings files) from it, then everything missing or
    // newer, behind the progress dialog. The dialog then shows the settings as restored.
    void OnRestore();
    // A restore replaced the diary while the dialog was open.
    bool restored() const { return m_restored; }

    // "取り込み…": another diary read in (CDlgImport). `beforeImport` runs before an import is
    // written (the main window saves the day it shows); false stops it.
    void OnImport();
    void setBeforeImport(std::function<bool()> beforeImport)
    {
        m_beforeImport = std::move(beforeImport);
    }
    // An import was written while the dialog was open.
    bool imported() const { return m_imported; }

private:
    void buildControls();
    void loadSettings();
    bool hasChanges();
    void onSave();
    bool save();
    // The password both boxes hold, empty when neither was edited (`untouched`); nullopt, told,
    // when they differ.
    std::optional<QString> passwordInBoxes(bool& untouched) const;
    std::optional<QString> wordToStore() const;
    // The encryption's part of a save (CDlgSetIniEncryption.cpp): each returns the `word` to
    // store, or nullopt, told, when the save stops.
    std::optional<QString> turnEncryptionOn();
    std::optional<QString> turnEncryptionOff();
    std::optional<QString> changeDiaryPassword();
    // What turning encryption on changes, asked before it is done.
    QString encryptionNotice() const;
    void pickLauncherFile(int box);
    void chooseFontColor();
    void chooseBodyColor();
    void resetBodyColor();
    void showColors();

    QLineEdit* m_year = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_passwordRepeat = nullptr;
    QCheckBox* m_encrypt = nullptr;
    std::array<QLineEdit*, 5> m_launchers{};
    QComboBox* m_days = nullptr;
    QComboBox* m_faces = nullptr;
    QComboBox* m_sizes = nullptr;
    QCheckBox* m_scheduleAtStart = nullptr;
    QRadioButton* m_scheduleAlways = nullptr;
    QRadioButton* m_scheduleWhenDue = nullptr;
    QCheckBox* m_restoreSettingsToo = nullptr;
    QLineEdit* m_reminderDays = nullptr;

    Diary& m_diary;
    DataContext m_context;
    bool m_restored = false;
    bool m_imported = false;
    std::function<bool()> m_beforeImport;
    // Raised by any change of text in the eight edit boxes.
    bool m_changed = false;
    ColorRef m_fontColor = DefaultFontColor;
    ColorRef m_bodyColor = DefaultBodyColor;

    // The state read when the dialog opened; comparing tells whether anything changed.
    ColorRef m_loadedFontColor = DefaultFontColor;
    ColorRef m_loadedBodyColor = DefaultBodyColor;
    QString m_loadedFace;
    QString m_loadedSize;
    int m_loadedScheduleAtStart = 0;
    int m_loadedScheduleAlways = 0;
    QString m_dayText;
    QString m_loadedDayText;
    QString m_loadedWord;
    bool m_loadedEncrypted = false;
};
