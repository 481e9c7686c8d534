#include "import/ZipArchive.h"

#include "import/SourceFile.h"

#include <sys/stat.h>

#include <memory>
#include <zip.h>

namespace {

struct FileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipArchive::ZipArchive(const QByteArray& path)
{
    int error = 0;
    m_zip = zip_open(path.constData(), ZIP_RDONLY, &error);
    if (m_zip)
        return;
    switch (error) {
    case ZIP_ER_NOZIP:
        m_openError = QStringLiteral("zip ファイルではありません");
        break;
    case ZIP_ER_INCONS:
        m_openError = QStringLiteral("zip ファイルが壊れています");
        break;
    default: {
        zip_error_t described;
        zip_error_init_with_code(&described, error);
        m_openError = QStringLiteral("zip ファイルを開けません（%1）")
                          .arg(QString::fromUtf8(zip_error_strerror(&described)));
        zip_error_fini(&described);
        break;
    }
    }
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip); // opened read-only: nothing to write back
}

qint64 ZipArchive::count() const
{
    return m_zip ? zip_get_num_entries(m_zip, 0) : 0;
}

ZipArchive::Entry ZipArchive::entry(qint64 index) const
{
    Entry entry;
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_RAW);
    entry.name = name ? QByteArray(name) : QByteArray();
    entry.folder = entry.name.endsWith('/');
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &status) == 0) {
        if (status.valid & ZIP_STAT_SIZE)
            entry.size = qint64(qMin<zip_uint64_t>(status.size, quint64(1) << 62));
        if (status.valid & ZIP_STAT_ENCRYPTION_METHOD)
            entry.encrypted = status.encryption_method != ZIP_EM_NONE;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) ==
            0 &&
        system == ZIP_OPSYS_UNIX) {
        const mode_t mode = attributes >> 16;
        entry.link = S_ISLNK(mode);
        entry.folder = entry.folder || S_ISDIR(mode);
    }
    return entry;
}

qint64 ZipArchive::find(const QByteArray& name) const
{
    return m_zip ? zip_name_locate(m_zip, name.constData(), ZIP_FL_ENC_RAW) : -1;
}

bool ZipArchive::read(qint64 index, qint64 limit,
                      const std::function<bool(const char*, qint64)>& sink, QString* reason) const
{
    const Entry described = entry(index);
    if (described.encrypted) {
        *reason = QStringLiteral("暗号化されています");
        return false;
    }
    if (described.size > limit) {
        *reason = TooLargeReason(described.size);
        return false;
    }
    const std::unique_ptr<zip_file_t, FileClose> file(
        zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!file) {
        *reason = QStringLiteral("zip の中のファイルを読めません（%1）")
                      .arg(QString::fromUtf8(zip_strerror(m_zip)));
        return false;
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            *reason = QStringLiteral("zip の中のファイルを読めません（%1）")
                          .arg(QString::fromUtf8(zip_file_strerror(file.get())));
            return false;
        }
        if (got == 0)
            return true;
        total += got;
        // The sizes in an archive are its own word: what is unpacked is counted too.
        if (total > limit) {
            *reason = TooLargeReason(total);
            return false;
        }
        if (!sink(buffer, got)) {
            *reason = QString();
            return false;
        }
    }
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
