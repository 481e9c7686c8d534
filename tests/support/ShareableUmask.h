#pragma once

#include <QtGlobal>

#include <sys/stat.h>

// The umask most desktops start programs with (022), for the lifetime of the object: what the
// program makes must be its owner's alone all the same.
class ShareableUmask
{
public:
    ShareableUmask() : m_old(umask(022)) {}
    ~ShareableUmask() { umask(m_old); }
    Q_DISABLE_COPY_MOVE(ShareableUmask)

private:
    mode_t m_old;
};
