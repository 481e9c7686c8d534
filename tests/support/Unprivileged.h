#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// Work that must meet the permissions an ordinary user meets (root reads and deletes anything)
// runs, when the tests run as root, in a child process as the unprivileged user nobody.

// A fresh scratch folder such a child can reach wherever the checkout lies (a build under
// /root is closed to it): in the system's temporary folder, or /tmp when that one is not open
// to every user. Null when neither is.
std::unique_ptr<QTemporaryDir> MakeSharedScratch();

// When running as root, gives `root` and everything below it to the unprivileged user; false
// when an owner could not be changed.
bool HandToUnprivilegedUser(const QString& root);

// Makes the calling process the unprivileged user when it runs as root; false when it could
// not. Meant for a child that is about to do the work.
bool DropPrivileges();

// Runs `work` in a forked child that has dropped its privileges and brings back the bytes it
// returned; nullopt when the child failed to drop them or to report.
std::optional<QByteArray> RunUnprivileged(const std::function<QByteArray()>& work);
