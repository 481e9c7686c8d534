// Times typing into a body of 100,000 characters while the window shows its character count.
// Keys come a little slower than the count's pause, so that the body is counted after every
// key; the same keys with the count switched off give the editor's own cost, and the count of
// the whole body is what a key may wait for when it comes just as a count runs.
#include "common/AppFiles.h"
#include "common/CharacterCount.h"
#include "res/Template102.h"
#include "store/Diary.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"
#include "ui/dialogs/CMyEditDiaryBody.h"
#include "ui/main/BodyCharacterCount.h"
#include "ui/main/CVelquistDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int BodyLength = 100000;
constexpr int Keys = 40;

struct Figures
{
    double median;
    double worst;
};

Figures summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// Types `Keys` letters at the end of the body, one every `gapMs`, timing each key's handling.
Figures typeKeys(QPlainTextEdit* body, int gapMs)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < Keys; ++i) {
        QTest::qWait(gapMs);
        timer.start();
        QTest::keyClick(body, Qt::Key_A);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return summarise(times);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();

    QTemporaryDir home;
    SetAppDataFolder(DataFolder(home.path()));
    QDir().mkpath(AppDataFolder().path());
    Diary diary(AppDataFolder());
    diary.prepare();

    CVelquistDlg window(diary, AppDataContext());
    window.show();
    auto* body = FindControl<CMyEditDiaryBody>(&window, MainId::Body);
    auto* label = FindControl<QLabel>(&window, MainId::CharacterCount);
    QString text;
    const QString line =
        QStringLiteral("今日は朝から晴れて、川沿いを歩いた。午後は図書館で本を読んだ。\n");
    while (text.size() < BodyLength)
        text += line;
    text.truncate(BodyLength);
    body->setPlainText(text);
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    QTest::qWait(BodyCharacterCount::PauseMs * 2);

    std::vector<double> counts;
    QElapsedTimer timer;
    for (int i = 0; i < 20; ++i) {
        timer.start();
        CountCharacters(body->document()->toRawText());
        counts.push_back(timer.nsecsElapsed() / 1e6);
    }
    const Figures count = summarise(counts);

    const int gap = BodyCharacterCount::PauseMs + 10;
    const Figures counted = typeKeys(body, gap);
    QTest::qWait(gap * 3); // the last key's count, with room for a busy machine
    const QString shown = label->text();
    auto* counter = window.findChild<BodyCharacterCount*>();
    QObject::disconnect(body->document(), nullptr, counter, nullptr);
    const Figures plain = typeKeys(body, gap);
    if (shown != QStringLiteral("文字数：%1")
                     .arg(QLocale(QLocale::Japanese).toString(CountCharacters(text) + Keys))) {
        std::fprintf(stderr, "the count shown is wrong: %s\n", qPrintable(shown));
        return 1;
    }

    std::printf("Body of %d characters (%s), %d keys each (ms)\n", BodyLength, qPrintable(shown),
                Keys);
    std::printf("  count of the whole body:    median %.3f  worst %.3f\n", count.median,
                count.worst);
    std::printf("  key with the count shown:   median %.3f  worst %.3f\n", counted.median,
                counted.worst);
    std::printf("  key, without the count:     median %.3f  worst %.3f\n", plain.median,
                plain.worst);
    std::printf("count after a pause: %.3f ms\n", count.median);
    return 0;
}
