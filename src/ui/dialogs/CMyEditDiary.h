#pragma once

#include <QLineEdit>

// A one-line field of the day view (weather, title, 枠1, 枠2). A change the user makes enables
// the window's Save button; gaining the focus leaves a caret at the end of the text instead of
// a selection; fields without Japanese input keep the input method off.
class CMyEditDiary : public QLineEdit
{
    Q_OBJECT
public:
    CMyEditDiary(bool japaneseInput, QWidget* parent);

    bool takesJapaneseInput() const { return m_japaneseInput; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyInputMethod();

    bool m_japaneseInput;
};

// Enables the Save button (control 2004) of `edit`'s window.
void EnableSaveButtonOf(QWidget* edit);
