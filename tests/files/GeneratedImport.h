#pragma once

#include "import/ImportedDiary.h"

// The body of generated day `i`: two lines, the second long enough that a few thousand days
// outgrow SQLite's page cache, so a write of them reaches the database file before its commit.
inline QString GeneratedBody(int i)
{
    return QStringLiteral("本文 %1\r\n").arg(i) + QString(1500, QChar(0x3042));
}

// `count` generated days from 2020/01/01 as a daily-notes source: a title and a body each, and
// on every tenth day the file `attachment` attached as "p<day number>.jpeg".
inline ImportedDiary GeneratedImport(int count, const QByteArray& attachment)
{
    ImportedDiary diary;
    diary.format = ImportFormat::DailyNotes;
    for (int i = 0; i < count; ++i) {
        ImportedDay day;
        day.date = QDate(2020, 1, 1).addDays(i);
        day.title = QStringLiteral("題 %1").arg(i);
        day.diary = GeneratedBody(i);
        if (i % 10 == 0)
            day.attachments = {{QStringLiteral("p%1.jpeg").arg(i), attachment, {}, 3}};
        diary.days.append(day);
    }
    return diary;
}
