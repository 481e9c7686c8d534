#include "store/DatabaseSettle.h"

#include "common/PathBytes.h"
#include "common/PathKind.h"
#include "store/SealedDiary.h"
#include "store/SqliteHandles.h"

#include <QFile>

void SettleDatabase(const SqliteConnection& db)
{
    if (db.openResult() != 0)
        return;
    SqliteStatement statement(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (statement.prepareResult() == 0)
        statement.step();
}

void SettleDatabaseFile(const QString& path)
{
    if (GetPathKind(path) != 1)
        return; // opening would create an empty database
    // A sealed diary has no journal; SQLite has no business with it.
    QFile file;
    if (!OpenPathForReading(file, path) ||
        KindOfDiaryFile(file.read(DiaryFileKindBytes)) != DiaryFileKind::Plain)
        return;
    file.close();
    SettleDatabase(SqliteConnection(path));
}
