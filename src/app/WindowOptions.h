#pragma once

// Qt's standard options (-style, -platform, -platformtheme, -reverse, -session, -display, …)
// and their values belong to the window program; desktop session managers restart it with
// "-session <id>". This moves every other argument forward in argv, keeping the program's
// name first, and returns how many there are.
int WithoutWindowOptions(int argc, char* argv[]);
