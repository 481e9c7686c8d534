// Runs one backup job on the folders given, so a test can stop the process from outside.
//   backup_job_child <data folder> <backup folder> <job letter, as in the unfinished-job record>
#include "files/BackupJob.h"
#include "files/UnfinishedJob.h"
#include "store/Diary.h"

#include <QFile>

namespace {

class SilentProgress final : public JobProgress
{
public:
    void setRange(int) override {}
    void setPosition(int) override {}
    void setStatusText(const QString&) override {}
    void setAbortEnabled(bool) override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::optional<JobKind> kind = JobKindFromLetter(argv[3][0]);
    if (!kind)
        return 2;
    const Diary diary(DataFolder::at(QFile::decodeName(argv[1])));
    BackupJob job(diary, QFile::decodeName(argv[2]), *kind);
    SilentProgress progress;
    return job.RunJob(progress) == 1 ? 0 : 1;
}
