#pragma once

#include <QString>

// Every message box of the program goes through here, so tests can script the answers and
// check the exact text, title and icon.
enum class MessageIcon
{
    None,
    Information,
    Exclamation,
    Warning,
    Question,
    Error
};
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel
};
// Values of the classic dialog result ids, which dialogs hand back as well.
enum class MessageAnswer
{
    Ok = 1,
    Cancel = 2,
    Retry = 4,
    Yes = 6,
    No = 7
};

struct MessageRequest
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual MessageAnswer present(const MessageRequest& request) = 0;
};

// Installs the presenter in use (not owned). The program installs the Qt message box; tests
// install a scripted one.
void InstallMessagePresenter(MessagePresenter* presenter);

MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);

// The application name, "Velquist": main window caption and the title of most messages.
QString ApplicationName();
