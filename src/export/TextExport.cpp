/*
 * Writes any TextExport format to a device as UTF-8: head, then each day, then tail. It stops at
 * the first short write or when progress returns false.
 */
#include "export/TextExport.h"

#include <QIODevice>

namespace {

bool writeText(QIODevice& device, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // A write counts as failed unless every byte was taken.
    return device.write(bytes) == bytes.size();
}

} // namespace

WriteEnd WriteTextExport(const TextExport& format, const QList<DiaryEntry>& days, QIODevice& device,
                         const ExportProgress& progress)
{
    if (!writeText(device, format.head()))
        return WriteEnd::WriteFailed;
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (!writeText(device, format.day(days[i])))
            return WriteEnd::WriteFailed;
        if (progress && !progress(i + 1))
            return WriteEnd::Stopped;
    }
    return writeText(device, format.tail()) ? WriteEnd::Done : WriteEnd::WriteFailed;
}
