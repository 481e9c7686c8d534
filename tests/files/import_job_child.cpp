// Runs one import of generated days and kills itself with SIGKILL at a chosen point, so a test
// can see what a kill leaves behind.
//   import_job_child <data folder> <safety root> <attachment file> <days> <step> <report>
// <step> is copy, attachments or days, and the process dies at that step's <report>th progress
// report (from 0); "written" dies once the days are committed, before the attachments are put
// in place. Every tenth day has the attachment file attached as "p<day number>.jpeg".
#include "GeneratedImport.h"
#include "files/ImportJob.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 7)
        return 2;
    const QByteArray step(argv[5]);
    const int report = QByteArray(argv[6]).toInt();
    Diary diary(DataFolder::at(QFile::decodeName(argv[1])), Diary::PatientBusyWaitMs);
    const ImportedDiary source = GeneratedImport(QByteArray(argv[4]).toInt(), argv[3]);
    if (step == "written")
        QObject::connect(&diary, &Diary::daysChanged, [] { kill(getpid(), SIGKILL); });
    const char* const names[] = {"copy", "attachments", "days"};
    int reports = 0;
    const ImportOutcome outcome =
        ImportJob(diary, source, QFile::decodeName(argv[2]), ImportChoice::Join)
            .run([&](ImportStep at, qsizetype, qsizetype) {
                if (step == names[int(at)] && reports++ == report)
                    kill(getpid(), SIGKILL);
                return true;
            });
    return outcome.end == ImportOutcome::End::Done ? 0 : 1;
}
