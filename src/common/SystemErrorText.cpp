/*
 * Picks a fixed Japanese message for the errno values a user meets with files, and otherwise falls
 * back to the C library's wording through strerror_r. Several codes share one message: EACCES with
 * EPERM, ENXIO with ENODEV, EBUSY with ETXTBSY and EMFILE with ENFILE.
 */
#include "common/SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が上限に達しています");
    case EACCES:
    case EPERM:
        return QStringLiteral("許可がありません");
    case EROFS:
        return QStringLiteral("読み出し専用のファイルシステムです");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダがありません");
    case ENOTDIR:
        return QStringLiteral("途中の名前がフォルダではありません");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EIO:
        return QStringLiteral("入出力エラーです");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています");
    case EPIPE:
        return QStringLiteral("読み手が閉じられました");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置がありません");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("使用中です");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case EBADF:
        return QStringLiteral("ファイルが開かれていません");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    // Any other number, 0 included, falls through to the C library's text.
    default:
        break;
    }
    // The library words its message in the locale's encoding, hence fromLocal8Bit on whatever
    // strerror_r returns.
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return QString::fromLocal8Bit(strerror_r(errnum, buffer, sizeof buffer));
}
