#pragma once

#include <QString>

// The texts a backup job ends with, as the user reads them in the final message.

inline QString BackupUpdateText(int copiedFolders, int copiedFiles, int deletedFolders,
                                int deletedFiles)
{
    return QStringLiteral(" コピー: フォルダ %1  \u3000ファイル %2\n")
               .arg(copiedFolders)
               .arg(copiedFiles) +
           QString(38, QLatin1Char('-')) +
           QStringLiteral("\n 削除:  フォルダ %1     ファイル %2")
               .arg(deletedFolders)
               .arg(deletedFiles);
}

inline QString BackupRestoreText(int folders, int files)
{
    return QStringLiteral("復元を完了致しました。\n") + QString(38, QLatin1Char('-')) +
           QStringLiteral("\n復元:\u3000フォルダ %1\u3000ファイル %2\n").arg(folders).arg(files);
}
