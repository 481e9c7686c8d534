#pragma once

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

signals:
    // The user changed the text; setText does not count.
    void changedByUser();

protected:
    void focusInEvent(QFocusEvent* event) override;
};
