/*
 * Wraps a minizip handle, stored as a void pointer. The constructor opens the file, and list()
 * walks the central directory once, recording each entry's name, size, flags and position. read()
 * later jumps back to a recorded position and inflates that entry in 64 KiB pieces into the
 * caller's sink. The size limit is checked against the declared size first and then against the
 * bytes actually unpacked. When opening or listing fails, `m_zip` stays null, so isOpen is false
 * and every read fails.
 */
#include "import/ZipArchive.h"

#include "import/SourceFile.h"

#include <QFile>

#include <sys/stat.h>

#include <unzip.h>

namespace {

// The host system a zip entry was made on, in the high byte of "version made by".
constexpr uLong UnixHost = 3;
// Bit 0 of the general purpose flags: the entry is encrypted.
constexpr uLong EncryptedFlag = 1;

unzFile handleOf(void* zip)
{
    return static_cast<unzFile>(zip);
}

QString unreadable()
{
    return QStringLiteral("zip の中のファイルを読めません（壊れています）");
}

} // namespace

// The stored position lets `read` return to an entry without searching the directory by name.
struct ZipArchive::Listed
{
    Entry entry;
    unz64_file_pos position{};
};

ZipArchive::ZipArchive(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        m_openError = QStringLiteral("zip ファイルを開けません（%1）").arg(file.errorString());
        return;
    }
    // The first two bytes only choose the message: a file starting with "PK" that minizip rejects
    // is called broken, anything else not a zip.
    const bool startsLikeZip = file.read(2) == "PK";
    file.close();
    m_zip = unzOpen64(path.constData());
    if (m_zip)
        list();
    // Checked again because `list` closes the handle and nulls it when the directory is broken.
    if (!m_zip)
        m_openError = startsLikeZip ? QStringLiteral("zip ファイルが壊れています")
                                    : QStringLiteral("zip ファイルではありません");
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        unzClose(handleOf(m_zip));
}

// Every entry's name, size, kind and place, read once from the central directory; an archive
// whose directory cannot be walked to its end is a broken one.
void ZipArchive::list()
{
    const unzFile zip = handleOf(m_zip);
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        // The first call passes no name buffer and only learns the name's length; the second call
        // fills a buffer of that length.
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        Listed listed;
        listed.entry.name = QByteArray(qsizetype(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip, &info, listed.entry.name.data(),
                                    uLong(listed.entry.name.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            unzGetFilePos64(zip, &listed.position) != UNZ_OK)
            break;
        // The size is clamped to 2^62 so the unsigned 64-bit value fits qint64 without turning
        // negative. A clamped size still exceeds any sane limit.
        listed.entry.size = qint64(qMin<ZPOS64_T>(info.uncompressed_size, quint64(1) << 62));
        listed.entry.encrypted = info.flag & EncryptedFlag;
        listed.entry.folder = listed.entry.name.endsWith('/');
        // Only Unix-made entries keep a file mode in the upper 16 bits of the external attributes.
        // Other entries are never links and are folders only by a trailing '/'.
        if ((info.version >> 8) == UnixHost) {
            const mode_t mode = mode_t(info.external_fa >> 16);
            listed.entry.link = S_ISLNK(mode);
            listed.entry.folder = listed.entry.folder || S_ISDIR(mode);
        }
        m_entries.append(listed);
        status = unzGoToNextFile(zip);
    }
    // The loop also stops on any failed call. Anything but a clean end of the list discards the
    // handle and every entry listed so far.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        unzClose(zip);
        m_zip = nullptr;
        m_entries.clear();
    }
}

qint64 ZipArchive::count() const
{
    return m_entries.size();
}

ZipArchive::Entry ZipArchive::entry(qint64 index) const
{
    // `value` gives a default Entry (empty name, size 0) for an index out of range.
    return m_entries.value(index).entry;
}

// Linear search. With duplicate names, the first one in directory order wins.
qint64 ZipArchive::find(const QByteArray& name) const
{
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].entry.name == name)
            return index;
    }
    return -1;
}

bool ZipArchive::read(qint64 index, qint64 limit,
                      const std::function<bool(const char*, qint64)>& sink, QString* reason) const
{
    if (!m_zip || index < 0 || index >= m_entries.size()) {
        *reason = unreadable();
        return false;
    }
    const Listed& listed = m_entries[index];
    if (listed.entry.encrypted) {
        *reason = QStringLiteral("暗号化されています");
        return false;
    }
    // The declared size is checked before anything is unpacked.
    if (listed.entry.size > limit) {
        *reason = TooLargeReason(listed.entry.size);
        return false;
    }
    const unzFile zip = handleOf(m_zip);
    if (unzGoToFilePos64(zip, &listed.position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        *reason = unreadable();
        return false;
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (got < 0) {
            unzCloseCurrentFile(zip);
            *reason = unreadable();
            return false;
        }
        if (got == 0)
            break;
        total += got;
        // The sizes in an archive are its own word: what is unpacked is counted too.
        if (total > limit) {
            unzCloseCurrentFile(zip);
            *reason = TooLargeReason(total);
            return false;
        }
        // An empty reason lets the caller tell its own stop apart from a read failure.
        if (!sink(buffer, got)) {
            unzCloseCurrentFile(zip);
            *reason = QString();
            return false;
        }
    }
    // Closing checks the entry's CRC: bytes that were changed are not taken.
    if (unzCloseCurrentFile(zip) != UNZ_OK) {
        *reason = unreadable();
        return false;
    }
    return true;
}

std::optional<QByteArray> ZipArchive::readAll(qint64 index, qint64 limit, QString* reason) const
{
    QByteArray bytes;
    if (!read(
            index, limit,
            [&bytes](const char* data, qint64 size) {
                bytes.append(data, size);
                return true;
            },
            reason))
        return std::nullopt;
    return bytes;
}

// For example, "a/../b" splits into a ".." step and is refused, while "a/..b" and "a//b" pass.
bool ZipArchive::IsSafeName(const QByteArray& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains('\0'))
        return false;
    for (const QByteArray& step : name.split('/')) {
        if (step == "..")
            return false;
    }
    return true;
}
