// Prints how long the login takes to check a typed password against the stored verifier (and
// how long the settings dialog takes to make one), in milliseconds over several runs.
#include "common/PasswordVerifier.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 15;

// Calls work Runs times, each timed on its own timer from start to return, with nanoseconds turned
// into milliseconds; the list comes back sorted ascending so that print can read the minimum,
// median and maximum by position.
template <typename Work> std::vector<double> timeRuns(Work work)
{
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

// Needs a sorted, non-empty list: with 15 runs the median is ms[7], the eighth of fifteen.
void print(const char* what, const std::vector<double>& ms)
{
    std::printf("%-34s min %7.1f ms  median %7.1f ms  max %7.1f ms  (%d runs)\n", what, ms.front(),
                ms[ms.size() / 2], ms.back(), Runs);
}

} // namespace

int main()
{
    const QString password = QStringLiteral("日記のパスワード2026");
    // The first verifier is timed apart from the repeated runs, so its one-time start-up cost does
    // not land among them.
    QElapsedTimer first;
    first.start();
    const std::optional<QString> verifier = MakePasswordVerifier(password);
    const double firstMs = first.nsecsElapsed() / 1e6;
    if (!verifier) {
        std::fprintf(stderr, "could not make a verifier\n");
        return 1;
    }
    std::printf("stored verifier: %s\n", qPrintable(*verifier));
    std::printf("%-34s %7.1f ms (includes starting libsodium)\n", "first verifier made", firstMs);

    // Every run folds its answer in with &&, so a single wrong answer in any run, a mismatch on
    // the right password or a match on the wrong one, makes the program exit with 1.
    bool allRight = true;
    print("login, right password",
          timeRuns([&] { allRight = PasswordMatches(*verifier, password) && allRight; }));
    print("login, wrong password", timeRuns([&] {
              allRight =
                  !PasswordMatches(*verifier, QStringLiteral("日記のパスワード2025")) && allRight;
          }));
    print("settings save, new verifier", timeRuns([&] { (void)MakePasswordVerifier(password); }));
    return allRight ? 0 : 1;
}
