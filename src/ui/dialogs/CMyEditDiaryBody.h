#pragma once

#include "store/SearchWordSpans.h"

#include <QPlainTextEdit>
#include <QString>

// The multi-line body of the day view: the sibling of CMyEditDiary for text with line breaks.
// A change the user makes is signalled, so the window can enable its Save button; gaining the focus
// leaves a caret at the end of the text instead of a selection; Tab moves the focus on. Line
// breaks are "\n" here and CR LF in the diary: text() and setText() convert at this edge.
class CMyEditDiaryBody : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CMyEditDiaryBody(QWidget* parent);

    // The text with CR LF line breaks, as the diary stores it.
    QString text() const;
    // Shows stored text; does not count as a change by the user.
    void setText(const QString& storedText);
    // What marks count in: the shown text, one character for each line break.
    QString shownText() const;

    // Marks stretches of the shown text, found search words, in the found-word colours, and
    // puts the caret on the first of them; the document is not touched. An empty list takes
    // the marks away. Marks stay until replaced.
    void setMarks(const QList<TextSpan>& spans);
    const QList<TextSpan>& marks() const { return m_marks; }

signals:
    // The user changed the text; setText does not count.
    void changedByUser();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QList<TextSpan> m_marks;
};
