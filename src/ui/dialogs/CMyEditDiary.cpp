#include "ui/dialogs/CMyEditDiary.h"

#include "ui/dialogs/FoundWordFormat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>

#include <limits>

CMyEditDiary::CMyEditDiary(bool japaneseInput, QWidget* parent)
    : QLineEdit(parent), m_japaneseInput(japaneseInput)
{
    // A line edit keeps 32767 characters unless told otherwise; a stored field may hold more,
    // and every character of it must come back on saving.
    setMaxLength(std::numeric_limits<int>::max());
    // textEdited, unlike textChanged, comes only from the user, never from setText.
    connect(this, &QLineEdit::textEdited, this, &CMyEditDiary::changedByUser);
    applyInputMethod();
}

void CMyEditDiary::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event); // tabbing in selects the whole text
    if (hasSelectedText()) {
        deselect();
        end(false);
    }
    applyInputMethod();
}

void CMyEditDiary::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Qt switches the input method back on whenever the field becomes writable.
    if (event->type() == QEvent::ReadOnlyChange)
        applyInputMethod();
}

void CMyEditDiary::setMarks(const QList<TextSpan>& spans)
{
    if (spans.isEmpty() && m_marks.isEmpty())
        return;
    m_marks = spans;
    // A line edit draws formats only for an input method's composition. An event that composes
    // nothing but carries formats colours the text without changing it or counting as typing;
    // its positions are counted from the cursor.
    QList<QInputMethodEvent::Attribute> formats;
    const QTextCharFormat format = FoundWordFormat();
    for (const TextSpan& span : spans) {
        formats.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                    int(span.start) - cursorPosition(),
                                                    int(span.length), format));
    }
    QInputMethodEvent event(QString(), formats);
    QCoreApplication::sendEvent(this, &event);
}

void CMyEditDiary::applyInputMethod()
{
    // Only the switch is ours: whether the input method then composes kana is its own state.
    const bool enabled = m_japaneseInput && !isReadOnly();
    if (testAttribute(Qt::WA_InputMethodEnabled) != enabled)
        setAttribute(Qt::WA_InputMethodEnabled, enabled);
}
