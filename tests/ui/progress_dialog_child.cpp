// Runs the progress dialog where a test cannot: in a process of its own.
//   progress_dialog_child nothread <data folder> <backup folder>
//       as a user allowed no more processes than it has, so no thread can be made ('D');
//   progress_dialog_child sessionend <data folder> <backup folder>
//       ending every event loop, as a logout does, while an update runs ('B').
// Prints "<exec result> <completed>" and the result text.
#include "res/Template143.h"
#include "store/Diary.h"
#include "support/Unprivileged.h"
#include "ui/DialogBuilder.h"
#include "ui/dialogs/CDlgProgressBackUp.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QApplication app(argc, argv);
    const bool noThread = std::strcmp(argv[1], "nothread") == 0;
    if (noThread) {
        if (!DropPrivileges())
            return 3;
        const rlimit one{1, 1};
        if (setrlimit(RLIMIT_NPROC, &one) != 0)
            return 4;
    }
    const Diary diary(DataFolder::at(QFile::decodeName(argv[2])));
    CDlgProgressBackUp dialog(nullptr, diary, QFile::decodeName(argv[3]),
                              noThread ? JobKind::NewBackup : JobKind::UpdateBackup);
    if (!noThread) {
        auto* bar = FindControl<QProgressBar>(&dialog, ProgressId::Bar);
        QObject::connect(bar, &QProgressBar::valueChanged, [](int value) {
            if (value > 0)
                QCoreApplication::exit(0);
        });
    }
    const int result = dialog.exec();
    std::printf("%d %d\n%s", result, dialog.completed(), dialog.result().toUtf8().constData());
    return 0;
}
