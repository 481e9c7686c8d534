#include "ui/QtMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageAnswer QtMessagePresenter::present(const MessageRequest& request)
{
    QMessageBox box(iconOf(request.icon), request.title, request.text, buttonsOf(request.buttons),
                    QApplication::activeWindow());
    // Read out with the title as the box comes up, not only when the reader finds the label.
    box.setAccessibleDescription(request.text);
    // Japanese captions whatever the system's translations are.
    const struct
    {
        QMessageBox::StandardButton button;
        const char16_t* text;
    } captions[] = {{QMessageBox::Yes, u"はい(&Y)"},
                    {QMessageBox::No, u"いいえ(&N)"},
                    {QMessageBox::Retry, u"再試行(&R)"},
                    {QMessageBox::Cancel, u"キャンセル"}};
    for (const auto& caption : captions) {
        if (QAbstractButton* button = box.button(caption.button))
            button->setText(QString::fromUtf16(caption.text));
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    default:
        return MessageAnswer::Cancel;
    }
}
