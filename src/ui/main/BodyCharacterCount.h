#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QPlainTextEdit;

// Shows the body's character count ("文字数：1,234") on a label. The count is made once the
// body has rested for a short pause, so a key never waits for a count of a long body: while
// the user types, a key only restarts the pause.
class BodyCharacterCount : public QObject
{
    Q_OBJECT
public:
    BodyCharacterCount(QPlainTextEdit* body, QLabel* label, QObject* parent);

    static constexpr int PauseMs = 150;

private:
    void show();

    QPlainTextEdit* m_body;
    QLabel* m_label;
    QTimer m_pause;
};
