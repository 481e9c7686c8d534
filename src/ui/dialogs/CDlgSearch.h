#pragma once

#include "common/DataContext.h"
#include "store/SearchRequest.h"
#include "store/SearchStateFile.h"

#include <QDialog>
#include <QList>
#include <QRect>

#include <array>

class Diary;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The search dialog "検索". The user types words and starts a word search, or picks a year,
// month and day and starts a date search. The settings come back from searchCheck.sr and the
// recent phrases from arCombo1.sr; both are written only when a search button passes the
// checks. exec() returns 200 after an accepted word search, 201 after a date search, and
// anything else when the dialog was closed without one (閉じる, Esc, the close box, or Enter
// while no push button has the focus).
class CDlgSearch final : public QDialog
{
    Q_OBJECT
public:
    // Its state files and the diary's first year come from `context`; the phrases are kept as
    // `diary` keeps its words (sealed while it is encrypted).
    CDlgSearch(const Diary& diary, const DataContext& context, QWidget* parent = nullptr);
    ~CDlgSearch() override;

    // What to search, once exec() returned 200 or 201.
    const SearchRequest& request() const { return m_request; }

    // Checks the inputs for a search of `kind` and tells the user what is wrong; true when the
    // dialog may close with it. The settings are saved once the hit limit passes, whatever
    // follows; the phrase joins the history when a word search is accepted.
    bool ValidateSearch(SearchKind kind);

    // The part of a section heading its text takes, in the dialog's coordinates: the frame's
    // line is broken there.
    static QRect headingTextRect(const QLabel* heading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void applyColours();
    void fillPeriodBoxes();
    void LoadPhraseHistory();
    // Settings to controls, and controls to settings.
    void showState(const SearchState& state);
    SearchState readState() const;
    void search(SearchKind kind);
    bool acceptWords(const SearchState& state);
    bool acceptDate(const SearchState& state);

    QComboBox* m_phrase = nullptr;
    std::array<QRadioButton*, 4> m_wordModes{};
    std::array<QRadioButton*, 2> m_dateModes{};
    std::array<QRadioButton*, 2> m_orders{};
    std::array<QCheckBox*, SearchFieldCount> m_fieldChecks{};
    // Word year, word month, date year, date month, date day: the order of the stored
    // selections.
    std::array<QComboBox*, 5> m_periods{};
    QLineEdit* m_hitLimit = nullptr;
    QList<QRect> m_frames;           // one round each search section
    QList<const QLabel*> m_headings; // the sections' headings, on their frames' top lines

    const Diary& m_diary;
    const DataContext m_context;
    SearchRequest m_request;
};
