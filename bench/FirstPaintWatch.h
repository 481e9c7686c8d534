#pragma once

#include <QByteArray>

#include <sys/types.h>

struct xcb_connection_t;

// Watches an X display for the first drawing into a top-level window with a given title: the
// moment a program's first paint reaches the screen. Uses the DAMAGE extension, so it sees
// any client's window without that client's help.
class FirstPaintWatch
{
public:
    FirstPaintWatch();
    ~FirstPaintWatch();
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    // Empty when the display and its DAMAGE extension are usable, else what is missing.
    QByteArray problem() const { return m_problem; }

    // Waits until a window created after the call is drawn into while titled `title`.
    // Returns the milliseconds from `startMs` (CLOCK_MONOTONIC) to that drawing, or -1 when
    // `child` ended or `timeoutMs` passed first.
    double waitForFirstPaint(const QByteArray& title, double startMs, pid_t child, int timeoutMs);

    static double monotonicMs();

private:
    QByteArray titleOf(unsigned window);

    xcb_connection_t* m_connection = nullptr;
    unsigned m_root = 0;
    int m_damageEvent = -1;
    QByteArray m_problem;
};
