#include "ui/dialogs/CMyEditDiaryBody.h"

#include "ui/dialogs/FoundWordFormat.h"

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

QString CMyEditDiaryBody::shownText() const
{
    return document()->toRawText();
}

void CMyEditDiaryBody::setMarks(const QList<TextSpan>& spans)
{
    if (spans.isEmpty() && m_marks.isEmpty())
        return;
    m_marks = spans;
    // Extra selections are drawn over the text and never enter the document or its undo.
    QList<QTextEdit::ExtraSelection> selections;
    const QTextCharFormat format = FoundWordFormat();
    for (const TextSpan& span : spans) {
        QTextCursor cursor(document());
        cursor.setPosition(int(span.start));
        cursor.setPosition(int(span.start + span.length), QTextCursor::KeepAnchor);
        selections.append({cursor, format});
    }
    setExtraSelections(selections);
    if (spans.isEmpty())
        return;
    // The caret goes to the first found word, which brings it into view.
    QTextCursor first(document());
    first.setPosition(int(spans.first().start));
    setTextCursor(first);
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
