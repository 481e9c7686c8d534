#include "common/PathBytes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr char16_t FirstEscape = 0xDC80; // U+DC80 + byte, for a byte from 0x80 to 0xFF
constexpr char16_t LastEscape = 0xDCFF;

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when there is none.
qsizetype sequenceLength(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) { return uchar(bytes.at(i)); };
    const uchar lead = byte(at);
    const qsizetype left = bytes.size() - at;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(byte(at + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(byte(at + 1)) || !isContinuation(byte(at + 2)))
            return 0;
        const uchar second = byte(at + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(byte(at + 1)) || !isContinuation(byte(at + 2)) ||
            !isContinuation(byte(at + 3)))
            return 0;
        const uchar second = byte(at + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

bool isEscape(const QString& text, qsizetype at)
{
    const char16_t unit = text.at(at).unicode();
    // The low half of a surrogate pair is a character's, not an escaped byte.
    return unit >= FirstEscape && unit <= LastEscape &&
           (at == 0 || !text.at(at - 1).isHighSurrogate());
}

} // namespace

QString PathTextOfBytes(const QByteArray& bytes)
{
    QString text;
    qsizetype start = 0; // of the run of valid UTF-8 not yet decoded
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + start, at - start);
        text += QChar(char16_t(FirstEscape - 0x80 + uchar(bytes.at(at))));
        start = ++at;
    }
    return text + QString::fromUtf8(bytes.constData() + start, at - start);
}

QByteArray PathBytesOfText(const QString& text)
{
    QByteArray bytes;
    qsizetype start = 0; // of the run of ordinary text not yet encoded
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isEscape(text, at))
            continue;
        bytes += QStringView(text).mid(start, at - start).toUtf8();
        bytes += char(text.at(at).unicode() - FirstEscape + 0x80);
        start = at + 1;
    }
    return bytes + QStringView(text).mid(start).toUtf8();
}

QString ShownText(const QString& text)
{
    return QString::fromUtf8(PathBytesOfText(text));
}

bool OpenPathForReading(QFile& file, const QString& path)
{
    const int descriptor = open(PathBytesOfText(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    int error = 0;
    if (fstat(descriptor, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    if (error != 0) {
        close(descriptor);
        errno = error;
        return false;
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(descriptor);
        errno = EIO;
        return false;
    }
    return true;
}
