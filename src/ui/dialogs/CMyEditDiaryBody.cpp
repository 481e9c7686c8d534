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
    // setText blocks the signal, so what reaches here is the user's typing.
    connect(this, &QPlainTextEdit::textChanged, this, &CMyEditDiaryBody::changedByUser);
}

QString CMyEditDiaryBody::text() const
{
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces into
    // blanks); paragraph and line separators are the breaks.
    QString raw = document()->toRawText();
    if (raw.endsWith(QChar::ParagraphSeparator))
        raw.chop(1);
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
