#pragma once

#include <QIcon>

// The program's icon (resource 128): a closed green diary with a page marker, drawn in code so
// it scales to every size the window system asks for.
QIcon ApplicationIcon();
