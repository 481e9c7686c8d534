/*
 * Turns a SQLite result code into a short Japanese message for the user, grouping related codes.
 */
#include "store/DatabaseErrorText.h"

#include <sqlite3.h>

QString DatabaseErrorText(int code)
{
    switch (code & 0xff) { // the primary code, without its extended detail
    case SQLITE_FULL:
        return QStringLiteral("ディスクに空きがありません");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("日記が他のプログラムで使用中です");
    case SQLITE_READONLY:
        return QStringLiteral("データベースかそのフォルダが読み出し専用で、書き込めません");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("許可がありません");
    case SQLITE_CANTOPEN:
        return QStringLiteral("データベースを開けません");
    case SQLITE_IOERR:
        return QStringLiteral("入出力エラーです");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("データベースが壊れています");
    case SQLITE_NOMEM:
        return QStringLiteral("メモリが足りません");
    case SQLITE_TOOBIG:
        return QStringLiteral("データが大きすぎます");
    default:
        break;
    }
    // Codes not listed fall back to SQLite's own message for the full code, which is in English.
    return QString::fromUtf8(sqlite3_errstr(code));
}
