#include "app/WindowOptions.h"

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>

namespace {

// The options QGuiApplication, QApplication and the X11 platform take, with their values.
const QByteArrayList valuedOptions{
    "-platform",
    "-platformpluginpath",
    "-platformtheme",
    "-plugin",
    "-qwindowgeometry",
    "-geometry",
    "-qwindowicon",
    "-icon",
    "-qwindowtitle",
    "-title",
    "-session",
    "-style",
    "-stylesheet",
    "-display",
    "-name",
    "-visual",
};
const QByteArrayList plainOptions{
    "-reverse", "-testability", "-widgetcount", "-nograb", "-dograb", "-sync",
};
// Qt also takes these three with their value after "=".
const QByteArrayList joinedOptions{"-style=", "-stylesheet=", "-qmljsdebugger="};

// Qt takes "--style" as it takes "-style".
QByteArray singleDash(const char* argument)
{
    QByteArray option(argument);
    if (option.startsWith("--"))
        option.remove(0, 1);
    return option;
}

} // namespace

int WithoutWindowOptions(int argc, char* argv[])
{
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray option = singleDash(argv[i]);
        if (valuedOptions.contains(option)) {
            ++i; // its value
            continue;
        }
        if (plainOptions.contains(option))
            continue;
        const bool joined =
            std::any_of(joinedOptions.cbegin(), joinedOptions.cend(),
                        [&option](const QByteArray& start) { return option.startsWith(start); });
        if (!joined)
            argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    return kept;
}
