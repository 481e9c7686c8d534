#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;

// Asks for the login password once at start-up. OK (or Enter) accepts only the password that
// opens: the one the stored verifier was made from, or the one that unlocks an encrypted diary;
// anything else, or Cancel, rejects, and the program ends.
class CDlgLogin final : public QDialog
{
    Q_OBJECT
public:
    // `storedWord` is the verifier from the settings file.
    explicit CDlgLogin(const QString& storedWord, QWidget* parent = nullptr);
    // `opens` tries the typed password (it unlocks the diary) and tells whether it opened.
    explicit CDlgLogin(std::function<bool(const QString&)> opens, QWidget* parent = nullptr);

    void accept() override;
    // True once a password was typed and tried, whether it opened or not.
    bool tried() const { return m_tried; }

private:
    std::function<bool(const QString&)> m_opens;
    QLineEdit* m_password = nullptr;
    bool m_tried = false;
};
