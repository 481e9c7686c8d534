/*
 * Writes the search benchmark's diary database: day after day of Japanese sentences put together
 * from fixed word lists. Draw picks from those lists with its own seeded Mersenne Twister, so the
 * same day count gives the same rows on any platform. Two rare words are mixed into some sentences
 * and titles, and BenchTwoWordSearch searches for both. EnsureBenchDiary writes the 100,000-day
 * file only when it is missing and reports how long that took.
 */
#include "SearchBenchDiary.h"

#include "common/Dates.h"
#include "store/DiaryTable.h"
#include "store/SqliteHandles.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <sqlite3.h>

#include <random>

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The standard fixes mt19937's sequence; the distributions are left to each library, so the
// draws are made here from the raw numbers.
class Draw
{
public:
    // Plain modulo of the raw 32-bit output. The small bias does not matter, and it gives the same
    // picks on every platform.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<quint32>(n)); }
    template <typename List> const auto& pick(const List& list)
    {
        return list[below(static_cast<int>(list.size()))];
    }

private:
    // Each Draw starts from the same seed, and WriteBenchDiary makes a fresh one, so each diary
    // begins the sequence from its start.
    std::mt19937 m_engine{20240507u};
};

const QStringList& subjects()
{
    static const QStringList list{s(u"今日は"),     s(u"朝から"),      s(u"午後は"), s(u"夕方"),
                                  s(u"夜になって"), s(u"久しぶりに"),  s(u"家族と"), s(u"友人と"),
                                  s(u"一人で"),     s(u"会社の帰りに")};
    return list;
}

const QStringList& places()
{
    static const QStringList list{s(u"駅前の喫茶店"), s(u"近所の公園"), s(u"図書館"),
                                  s(u"商店街"),       s(u"川沿いの道"), s(u"美術館"),
                                  s(u"古い神社"),     s(u"港の市場"),   s(u"山の上の展望台"),
                                  s(u"祖母の家")};
    return list;
}

const QStringList& actions()
{
    static const QStringList list{s(u"で本を読んだ。"),         s(u"まで散歩した。"),
                                  s(u"で昼ご飯を食べた。"),     s(u"で写真を撮った。"),
                                  s(u"に寄って買い物をした。"), s(u"で手紙を書いた。"),
                                  s(u"でゆっくり休んだ。"),     s(u"の掃除を手伝った。")};
    return list;
}

const QStringList& thoughts()
{
    static const QStringList list{
        s(u"風が冷たくて季節の変わり目を感じた。"), s(u"明日は早く起きようと思う。"),
        s(u"仕事の段取りを考えながら歩いた。"),     s(u"新しい料理に挑戦してみたい。"),
        s(u"空がとても青くてきれいだった。"),       s(u"少し疲れたが充実した一日だった。"),
        s(u"来月の予定を手帳に書き込んだ。"),       s(u"懐かしい音楽を聴いて昔を思い出した。")};
    return list;
}

const QStringList& weathers()
{
    static const QStringList list{s(u"晴れ"),         s(u"曇り"), s(u"雨"),
                                  s(u"晴れ時々曇り"), s(u"雪"),   s(u"小雨")};
    return list;
}

QString sentence(Draw& draw)
{
    // Now and then a sentence about a trip or a hot spring, so that both words are rare.
    const int kind = draw.below(100);
    if (kind < 3)
        return draw.pick(subjects()) + BenchWordA() + s(u"の計画を立てた。");
    if (kind < 6)
        return draw.pick(subjects()) + BenchWordB() + s(u"に入って温まった。");
    if (kind < 50)
        return draw.pick(subjects()) + draw.pick(places()) + draw.pick(actions());
    return draw.pick(thoughts());
}

DiaryEntry makeDay(Draw& draw, QDate date)
{
    DiaryEntry entry;
    entry.dateId = MakeDateId(date);
    // Each day has 4 to 12 sentences.
    const int sentences = 4 + draw.below(9);
    QStringList body;
    for (int i = 0; i < sentences; ++i)
        body.append(sentence(draw));
    entry.diary = body.join(s(u"\r\n"));
    // One title in ten holds the first word, so a search on Title finds it too.
    entry.title = draw.below(10) == 0 ? BenchWordA() + s(u"の記録") : draw.pick(places());
    entry.weather = draw.pick(weathers());
    entry.free = QString::number(draw.below(10));
    entry.feel = draw.below(2) == 0 ? s(u"◎") : s(u"○");
    return entry;
}

} // namespace

QString BenchWordA()
{
    return s(u"旅行");
}

QString BenchWordB()
{
    return s(u"温泉");
}

bool WriteBenchDiary(const QString& path, int days, QString* error, QDate first)
{
    // Creates the table through a temporary connection, then opens a second one to write the rows.
    CreateDiaryTable(SqliteConnection(path, SqliteConnection::Create));
    const SqliteConnection db(path);
    // One transaction for all rows; the program itself writes one row at a time.
    if (db.openResult() != SQLITE_OK ||
        sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return false;
    }
    {
        SqliteStatement insert(db, QStringLiteral("INSERT INTO TBdiary VALUES(?,?,?,?,?,?)"));
        Draw draw;
        // When the prepare failed, the loop never runs and the failure is reported just after it.
        for (int i = 0; i < days && insert.prepareResult() == SQLITE_OK; ++i) {
            const DiaryEntry entry = makeDay(draw, first.addDays(i));
            const QStringList values{entry.dateId,  entry.title, entry.diary,
                                     entry.weather, entry.free,  entry.feel};
            for (int v = 0; v < values.size(); ++v)
                insert.bindText(v + 1, values[v]);
            if (insert.step() != SQLITE_DONE) {
                *error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
                return false;
            }
            // Resetting lets the statement run again; the next pass binds new values over the old
            // ones.
            sqlite3_reset(insert.handle());
        }
        if (insert.prepareResult() != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
            return false;
        }
    }
    if (sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return false;
    }
    return true;
}

bool EnsureBenchDiary(const QString& path, QTextStream& out)
{
    // An existing file is taken as it is, whatever it holds.
    if (QFileInfo::exists(path))
        return true;
    QElapsedTimer made;
    made.start();
    QString error;
    if (!WriteBenchDiary(path, 100000, &error)) {
        out << "cannot write the diary: " << error << '\n';
        return false;
    }
    out << "diary of 100000 days written in " << made.elapsed() << " ms ("
        << QFileInfo(path).size() / (1024 * 1024) << " MB)\n";
    return true;
}

SearchRequest BenchTwoWordSearch()
{
    SearchRequest request;
    request.words = {BenchWordA(), BenchWordB()};
    request.wordYear = AllChoiceText();
    request.wordMonth = AllChoiceText();
    // In the order the header gives, these flags choose the Title and Diary fields only.
    request.fieldChecks = {1, 1, 0, 0, 0};
    request.hitLimit = QStringLiteral("1000000"); // above the number of matches
    return request;
}
