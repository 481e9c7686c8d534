/*
 * A heap timer polls every 10 ms, and on the first active modal widget it stops, deletes itself
 * and calls act once.
 */
#include "support/NextModalDialog.h"

#include <QApplication>
#include <QTimer>

void OnNextModalDialog(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}
