#pragma once

#include "common/DataFolder.h"

#include <QTemporaryDir>

// A fresh temporary home with a Documents folder; makes its data folder the program's.
class TestHome
{
public:
    TestHome();
    bool isValid() const { return m_dir.isValid(); }
    QString documents() const { return m_dir.path() + QStringLiteral("/Documents"); }
    const DataFolder& dataFolder() const { return m_folder; }
    // Creates the data folder and makes it (and its settings file) the program's.
    void install();

private:
    QTemporaryDir m_dir;
    DataFolder m_folder;
};
