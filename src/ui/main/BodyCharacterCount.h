#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QPlainTextEdit;

// Shows the body's character count ("文字数：1,234") on a label while the user types. The first
// change is counted at once; changes that follow within a short pause are counted together
// when it ends, so typing into a long body never waits for a count after every key.
class BodyCharacterCount : public QObject
{
    Q_OBJECT
public:
    BodyCharacterCount(QPlainTextEdit* body, QLabel* label, QObject* parent);

    static constexpr int PauseMs = 150;

private:
    void onChanged();
    void show();

    QPlainTextEdit* m_body;
    QLabel* m_label;
    QTimer m_pause;
    bool m_pending = false;
};
