/*
 * Builds a zip archive with libzip for tests. The constructor opens the path, emptying any
 * existing file, and each add queues an entry whose bytes stay in m_kept. close writes everything
 * at once; if close is never called, or fails, the destructor discards the archive instead.
 */
#include "TestZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include <zip.h>

TestZip::TestZip(const QString& path)
{
    // With no error pointer, a failed open only leaves m_zip null, and close then returns false.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
}

TestZip::~TestZip()
{
    if (m_zip)
        zip_discard(m_zip);
}

qint64 TestZip::add(const QByteArray& name, const QByteArray& bytes)
{
    // The buffer source does not copy or free the bytes (last argument 0), so they must outlive
    // the call to zip_close.
    m_kept.append(bytes);
    zip_source_t* source =
        zip_source_buffer(m_zip, m_kept.last().constData(), zip_uint64_t(m_kept.last().size()), 0);
    // ZIP_FL_ENC_RAW stores the name bytes as given, so names with ".." or a leading "/" go in
    // unchanged; the return is the entry's index, or -1.
    return zip_file_add(m_zip, name.constData(), source, ZIP_FL_ENC_RAW);
}

void TestZip::addFile(const QByteArray& name, const QByteArray& bytes)
{
    add(name, bytes);
}

void TestZip::addLink(const QByteArray& name, const QByteArray& target)
{
    const qint64 index = add(name, target);
    // Unix archives keep the file mode in the high 16 bits of the external attributes; S_IFLNK
    // marks the entry as a symbolic link whose contents are the link target.
    zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(S_IFLNK | 0777) << 16);
}

void TestZip::addFolder(const QString& folder)
{
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            add(QDir(folder).relativeFilePath(path).toUtf8(), file.readAll());
    }
}

bool TestZip::close()
{
    // m_zip is cleared only on success, so after a failed close the destructor still discards the
    // archive.
    const bool closed = m_zip && zip_close(m_zip) == 0;
    if (closed)
        m_zip = nullptr;
    return closed;
}
