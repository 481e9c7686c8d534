// Makes a data folder like that of a diary kept for ten years, for trying backups by hand.
//   bench_make_data_folder <folder>
#include "DiaryFolderMaker.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_make_data_folder <folder>\n");
        return 2;
    }
    if (!MakeDiaryFolder(QFile::decodeName(argv[1]))) {
        std::fprintf(stderr, "could not write the folder\n");
        return 1;
    }
    std::printf("%d day folders, %d files and a database written to %s\n", kDiaryDays, kDiaryFiles,
                argv[1]);
    return 0;
}
