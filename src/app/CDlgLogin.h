#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for the login password once at start-up. OK (or Enter) accepts only the exact password
// the stored verifier was made from; anything else, or Cancel, rejects, and the program ends.
class CDlgLogin final : public QDialog
{
    Q_OBJECT
public:
    // `storedWord` is the verifier from the settings file.
    explicit CDlgLogin(QString storedWord, QWidget* parent = nullptr);

    void accept() override;

private:
    QString m_storedWord;
    QLineEdit* m_password = nullptr;
};
