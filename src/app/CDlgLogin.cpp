#include "app/CDlgLogin.h"

#include "common/PasswordVerifier.h"
#include "res/AppIcon.h"
#include "res/Template131.h"
#include "ui/DialogBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgLogin::CDlgLogin(QString storedWord, QWidget* parent)
    : QDialog(parent), m_storedWord(std::move(storedWord))
{
    DialogBuilder(Template131).build(this);
    setFixedSize(size());
    setWindowIcon(ApplicationIcon());

    // Light green behind everything, labels in a green dark enough to read on it; the edit and
    // buttons keep the desktop's colours.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(220, 250, 220));
    setPalette(background);
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, QColor(40, 120, 70));
        label->setPalette(text);
    }

    m_password = FindControl<QLineEdit>(this, LoginId::Password);
    connect(FindControl<QPushButton>(this, LoginId::Ok), &QPushButton::clicked, this,
            &CDlgLogin::accept);
    connect(FindControl<QPushButton>(this, LoginId::Cancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

void CDlgLogin::accept()
{
    // One attempt only: a wrong password ends the dialog as if cancelled.
    if (PasswordMatches(m_storedWord, m_password->text()))
        QDialog::accept();
    else
        reject();
}
