#include "ui/main/BodyCharacterCount.h"

#include "common/CharacterCount.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

BodyCharacterCount::BodyCharacterCount(QPlainTextEdit* body, QLabel* label, QObject* parent)
    : QObject(parent), m_body(body), m_label(label)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, &BodyCharacterCount::show);
    // The document's signal also comes when the window loads a day, which blocks the editor's.
    connect(m_body->document(), &QTextDocument::contentsChanged, &m_pause,
            qOverload<>(&QTimer::start));
    show();
}

void BodyCharacterCount::show()
{
    // The raw text keeps the editor's own separators, which the count leaves out as breaks.
    const qsizetype count = CountCharacters(m_body->document()->toRawText());
    m_label->setText(QStringLiteral("文字数：%1").arg(m_label->locale().toString(count)));
}
