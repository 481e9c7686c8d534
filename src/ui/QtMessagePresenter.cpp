#include "ui/QtMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include <algorithm>

namespace {

// A title bar centres the title with the frame's buttons at one end, as Qt's own frame on Wayland
// does: a box no wider than its short text cut "Velquist" to "Velquis". Room for three buttons
// and a margin is kept at either end.
constexpr int TitleBarButtonsRoom = 80;

// Widens the box to what its title needs in such a title bar; a box sizes itself from its
// contents, which a row of that width joins.
void widenForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = QApplication::font();
    font.setPixelSize(std::max(14, QFontInfo(font).pixelSize()));
    const int width =
        QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 2 * TitleBarButtonsRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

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
    widenForTitle(box);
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
