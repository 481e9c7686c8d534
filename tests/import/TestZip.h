#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct zip;

// Writes a zip archive for a test, hostile entries included: names with ".." steps or an
// absolute path, and symbolic links.
class TestZip
{
public:
    explicit TestZip(const QString& path);
    ~TestZip();
    Q_DISABLE_COPY_MOVE(TestZip)

    void addFile(const QByteArray& name, const QByteArray& bytes);
    void addLink(const QByteArray& name, const QByteArray& target);
    // Adds every file below `folder`, named by its path relative to it.
    void addFolder(const QString& folder);
    // Writes the archive; false when libzip could not.
    bool close();

private:
    qint64 add(const QByteArray& name, const QByteArray& bytes);

    ::zip* m_zip = nullptr;
    QList<QByteArray> m_kept; // libzip reads the bytes only when it writes the archive
};
