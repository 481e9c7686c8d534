#pragma once

#include <QIcon>

// Icon 128: the diary's notebook, for the window and the task bar.
QIcon ApplicationIcon();
