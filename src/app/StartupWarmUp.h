#pragma once

#include <future>
#include <thread>

// Loads, on a thread of its own, what the window's first drawing needs from libraries that keep
// it for the whole process: fontconfig's configuration and font list (the Japanese faces are
// looked up in it) and ICU's Japanese calendar (the era year in the header). The main thread
// starts Qt meanwhile. Both libraries are safe to call from several threads; nothing is shared
// here but their own caches.
class StartupWarmUp
{
public:
    StartupWarmUp();
    // Joins the thread, whatever it is still doing.
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Waits until fontconfig is loaded. Called before anything draws text: fontconfig loads
    // itself again for a caller that comes while it is loading, which would only double the work.
    void waitForFonts();

private:
    std::promise<void> m_fontsLoaded;
    std::future<void> m_fonts;
    std::thread m_thread;
};
