#pragma once

#include <QDate>
#include <QString>

#include <atomic>

class Diary;

struct SafetyCopyOutcome
{
    enum class Result
    {
        Taken,
        Stopped,
        Failed
    };
    Result result = Result::Failed;
    // Why it failed, for the user.
    QString failure;
};

// Takes the safety copy of `day` into its folder under `root`: the diary's database through
// SQLite's online backup, checked with quick_check, then the settings file and the search
// dialog's two files of its data folder where they exist. Everything is built in a hidden folder
// that gets the day's name only when complete, so a day folder always holds a whole, checked copy;
// a failed or stopped copy leaves nothing behind, and one killed half-way is swept away by the
// next. Only reads the data folder. A day that already has its copy is not taken again (it fails).
SafetyCopyOutcome TakeSafetyCopy(const Diary& diary, const QString& root, QDate day,
                                 const std::atomic<bool>& stop);
