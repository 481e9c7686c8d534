// Runs the progress dialog where no thread can be made: as a user allowed no more processes
// than it has. Prints "<exec result> <completed>" and the result text.
//   progress_thread_child <data folder> <backup folder>
#include "ui/dialogs/CDlgProgressBackUp.h"

#include <QApplication>
#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        return 3;
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0)
        return 4;
    CDlgProgressBackUp dialog(nullptr, QFile::decodeName(argv[1]), QFile::decodeName(argv[2]),
                              QLatin1Char('D'));
    const int result = dialog.exec();
    std::printf("%d %d\n%s", result, dialog.completed(), dialog.result().toUtf8().constData());
    return 0;
}
