#include "ui/dialogs/CMyEditDiaryBody.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString storedBreak = QStringLiteral("\r\n");

} // namespace

CMyEditDiaryBody::CMyEditDiaryBody(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on through the window like in every other field; Ctrl+Tab types a tab.
    setTabChangesFocus(true);
    // setText blocks the signal, so what reaches here is the user's typing.
    connect(this, &QPlainTextEdit::textChanged, this, &CMyEditDiaryBody::changedByUser);
}

QString CMyEditDiaryBody::text() const
{
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces into
    // blanks); paragraph and line separators are the breaks. A separator at the end is a final
    // line break the user typed (the raw text has one only when the last line is empty).
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, storedBreak);
    raw.replace(QChar::LineSeparator, storedBreak);
    return raw;
}

void CMyEditDiaryBody::setText(const QString& storedText)
{
    const QSignalBlocker blocker(this);
    QString shown = storedText;
    shown.replace(storedBreak, QStringLiteral("\n"));
    setPlainText(shown);
    document()->setModified(false);
}

void CMyEditDiaryBody::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}
