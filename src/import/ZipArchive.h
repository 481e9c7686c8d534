#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// A zip archive opened for reading with minizip (zlib's own reader: it loads nothing that Qt
// does not load already, where a fuller zip library brought a crypto library into every start
// of the program). Nothing in it is ever unpacked by name onto the disk: callers look up the
// entries they expect and read their bytes, within a limit.
class ZipArchive
{
public:
    explicit ZipArchive(const QByteArray& path);
    ~ZipArchive();
    Q_DISABLE_COPY_MOVE(ZipArchive)

    bool isOpen() const { return m_zip != nullptr; }
    // Why the archive could not be opened, in Japanese.
    const QString& openError() const { return m_openError; }

    struct Entry
    {
        QByteArray name; // as stored
        qint64 size = 0; // unpacked
        bool folder = false;
        bool link = false; // a symbolic link, as Unix zips record them
        bool encrypted = false;
    };

    qint64 count() const;
    Entry entry(qint64 index) const;
    // The index of the entry named exactly `name`, or -1.
    qint64 find(const QByteArray& name) const;

    // Hands the entry's bytes to `sink` piece by piece; false with `reason` when it cannot be
    // read, when it holds more than `limit` bytes, or when `sink` says false.
    bool read(qint64 index, qint64 limit, const std::function<bool(const char*, qint64)>& sink,
              QString* reason) const;
    // The entry's bytes, as `read` reads them.
    std::optional<QByteArray> readAll(qint64 index, qint64 limit, QString* reason) const;

    // A name that would stay inside any folder it were unpacked into: relative, without ".."
    // steps or backslashes.
    static bool IsSafeName(const QByteArray& name);

private:
    struct Listed;
    void list();

    void* m_zip = nullptr; // minizip's unzFile
    QString m_openError;
    QList<Listed> m_entries;
};
