#pragma once

#include "common/Clock.h"
#include "files/JobProgress.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the backup benchmarks share: the program's clock without its pauses, a progress sink
// that keeps what it is told as the dialog would, timing and the disk between runs.

class NoPauseClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void pause(int) override {}
};

class KeepingProgress final : public JobProgress
{
public:
    void setRange(int total) override { m_total = total; }
    void setPosition(int position) override
    {
        m_position = position;
        ++m_reports;
    }
    void setStatusText(const QString& text) override { m_text = text; }
    void setAbortEnabled(bool enabled) override { m_abortEnabled = enabled; }
    int reports() const { return m_reports; }

private:
    int m_total = 0;
    int m_position = 0;
    int m_reports = 0;
    QString m_text;
    bool m_abortEnabled = true;
};

double Milliseconds(const std::function<void()>& work);
// Runs a program and ends the benchmark when it fails.
void Run(const QString& program, const QStringList& arguments);
// Written data goes to the disk before the next timing starts, so no run pays for another.
void Settle();
// Removes a folder with everything in it, ending the benchmark when it cannot.
void Remove(const QString& folder);
double Median(std::vector<double> values);
