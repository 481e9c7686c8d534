/*
 * Construction makes the Documents folder; install adds the data folder and hands it over.
 */
#include "support/TestHome.h"

#include "common/AppFiles.h"

#include <QDir>

TestHome::TestHome() : m_folder(documents())
{
    QDir().mkpath(documents());
}

void TestHome::install()
{
    QDir().mkpath(m_folder.path());
    SetAppDataFolder(m_folder);
}
