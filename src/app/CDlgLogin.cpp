#include "app/CDlgLogin.h"

#include "common/PasswordVerifier.h"
#include "res/AppIcon.h"
#include "res/Template131.h"
#include "ui/DialogBuilder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgLogin::CDlgLogin(const QString& storedWord, QWidget* parent)
    : CDlgLogin([storedWord](const QString& typed) { return PasswordMatches(storedWord, typed); },
                parent)
{
}

CDlgLogin::CDlgLogin(std::function<bool(const QString&)> opens, QWidget* parent)
    : QDialog(parent), m_opens(std::move(opens))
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
    m_tried = true;
    // Deriving the key takes about a second.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = m_opens(m_password->text());
    QApplication::restoreOverrideCursor();
    // One attempt only: a wrong password ends the dialog as if cancelled.
    if (opened)
        QDialog::accept();
    else
        reject();
}
