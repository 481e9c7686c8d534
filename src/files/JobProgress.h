#pragma once

#include <QString>

// What a backup job drives on its progress dialog. The job runs on a worker thread; the dialog
// implements each call as a blocking hand-over to its own thread, so a call returns only once
// the screen shows it and reports stay in order.
class JobProgress
{
public:
    virtual ~JobProgress() = default;
    // Range 0 .. total, position back to 0.
    virtual void setRange(int total) = 0;
    virtual void setPosition(int position) = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setAbortEnabled(bool enabled) = 0;
};
