// Writes a small diary into a data folder: a week of entries up to `today`, the same day a
// year before, two files attached to `today`, and the settings to start it without questions.
//   velquist_sample_diary <data folder> [YYYY-MM-DD]   today's date unless given
#include "common/AttachmentFolder.h"
#include "common/Dates.h"
#include "common/ProfileFile.h"
#include "store/Diary.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// One sample entry: daysBefore counts back from today, and the five texts follow the order used
// for StoredTexts in makeDiary.
struct SampleDay
{
    int daysBefore;
    const char16_t* title;
    const char16_t* body;
    const char16_t* weather;
    const char16_t* free;
    const char16_t* feel;
};

// The shown day first: its entry fills the window of the screenshot.
const SampleDay kDays[] = {
    {0, u"川沿いの散歩",
     u"朝から晴れて、川沿いを歩いた。水鳥がたくさん来ていた。\r\n"
     u"帰りにパン屋に寄って、焼きたてのあんパンを買った。\r\n"
     u"夜は録りためていた映画を一本。",
     u"晴れ", u"散歩 8,200歩", u"良"},
    {1, u"雨の日の読書", u"一日中雨。図書館で借りた本を半分まで読んだ。", u"雨", u"読書", u"普通"},
    {2, u"友人と昼食", u"駅前の新しい定食屋へ。焼き魚定食がおいしかった。", u"曇り", u"外食",
     u"良"},
    {3, u"部屋の片付け", u"本棚と机の引き出しを整理した。", u"晴れ", u"家事", u"普通"},
    {5, u"初めての料理教室", u"だし巻き卵の巻き方を教わった。家でも練習しよう。", u"晴れ", u"料理",
     u"とても良"},
    {6, u"週末の買い物", u"新しいノートと万年筆のインクを買った。", u"曇りのち雨", u"買い物",
     u"良"},
    {365, u"久しぶりの再会", u"学生時代の友人と会って、夜まで話し込んだ。", u"晴れ", u"外食",
     u"とても良"},
};

// Succeeds only if open, a full-length write and flush all succeed; a short write counts as
// failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Folder, settings, entries and attachments are written in that order; the first failure returns
// false and leaves earlier output in place.
bool makeDiary(const QString& folder, QDate today)
{
    if (!QDir().mkpath(folder))
        return false;
    ProfileFile settings(folder + QStringLiteral("/Velquist.ini"));
    // year is written as one less than today's year, before the database is prepared.
    if (!settings.writeInt(QStringLiteral("SETUP"), QStringLiteral("year"), today.year() - 1))
        return false;

    Diary diary(DataFolder::at(folder));
    // Any problem other than None stops the run before entries are inserted.
    if (diary.prepare().problem != DiaryDatabaseProblem::None)
        return false;
    for (const SampleDay& day : kDays) {
        const StoredTexts texts = {QString::fromUtf16(day.title), QString::fromUtf16(day.body),
                                   QString::fromUtf16(day.weather), QString::fromUtf16(day.free),
                                   QString::fromUtf16(day.feel)};
        // Each entry is keyed by the date id of today minus daysBefore; a failed insert stops the
        // run.
        if (!diary.insertDay(MakeDateId(today.addDays(-day.daysBefore)), texts).ok())
            return false;
    }

    // The attachment folder inside the data folder is named from today's date id, so the two files
    // belong to today's entry.
    const QString attachments = folder + QLatin1Char('/') + AttachmentFolderName(MakeDateId(today));
    return QDir().mkpath(attachments) &&
           writeFile(attachments + QStringLiteral("/パンの店.txt"),
                     QByteArrayLiteral("Open 7:00-18:00\n")) &&
           writeFile(attachments + QStringLiteral("/route.txt"),
                     QByteArrayLiteral("river walk, 6.1 km\n"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The date argument is read only when a third argument is given; an unparseable date is
    // invalid and falls into the usage error below.
    const QDate today =
        args.size() > 2 ? QDate::fromString(args.at(2), Qt::ISODate) : QDate::currentDate();
    // Exit codes: 2 for wrong usage, 1 when the diary could not be written, 0 on success.
    if (args.size() < 2 || args.size() > 3 || !today.isValid()) {
        std::fprintf(stderr, "usage: velquist_sample_diary <data folder> [YYYY-MM-DD]\n");
        return 2;
    }
    if (!makeDiary(args.at(1), today)) {
        std::fprintf(stderr, "could not write the diary in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
