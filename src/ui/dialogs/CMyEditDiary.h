#pragma once

#include "store/SearchWordSpans.h"

#include <QLineEdit>

// A one-line field of the day view (weather, title, 枠1, 枠2). A change the user makes is
// signalled, so the window can enable its Save button; gaining the focus leaves a caret at the end
// of the text instead of a selection; fields without Japanese input keep the input method off.
class CMyEditDiary : public QLineEdit
{
    Q_OBJECT
public:
    CMyEditDiary(bool japaneseInput, QWidget* parent);

    bool takesJapaneseInput() const { return m_japaneseInput; }

    // Marks stretches of the text, found search words, in the found-word colours; the text
    // itself is not touched. An empty list takes the marks away. Marks stay until replaced.
    void setMarks(const QList<TextSpan>& spans);
    const QList<TextSpan>& marks() const { return m_marks; }

signals:
    // The user changed the text; setText does not count.
    void changedByUser();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyInputMethod();

    bool m_japaneseInput;
    QList<TextSpan> m_marks;
};
