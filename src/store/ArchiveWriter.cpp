/*
 * Appends values to m_bytes in the form ArchiveReader reads: every integer low byte first, wider
 * ones as two halves of the next narrower size. bytes() hands back the whole buffer.
 */
#include "store/ArchiveWriter.h"

void ArchiveWriter::writeByte(quint8 value)
{
    m_bytes.append(static_cast<char>(value));
}

void ArchiveWriter::writeUInt16(quint16 value)
{
    writeByte(static_cast<quint8>(value & 0xFF));
    writeByte(static_cast<quint8>(value >> 8));
}

void ArchiveWriter::writeUInt32(quint32 value)
{
    writeUInt16(static_cast<quint16>(value & 0xFFFF));
    writeUInt16(static_cast<quint16>(value >> 16));
}

void ArchiveWriter::writeInt32(qint32 value)
{
    writeUInt32(static_cast<quint32>(value));
}

void ArchiveWriter::writeString(const QString& text)
{
    writeByte(0xFF);
    writeUInt16(0xFFFE);
    const auto length = static_cast<quint64>(text.size());
    if (length < 0xFF) {
        writeByte(static_cast<quint8>(length));
    } else if (length < 0xFFFE) {
        writeByte(0xFF);
        writeUInt16(static_cast<quint16>(length));
    } else {
        writeByte(0xFF);
        writeUInt16(0xFFFF);
        writeUInt32(static_cast<quint32>(length));
    }
    for (const QChar unit : text)
        writeUInt16(unit.unicode());
}

void ArchiveWriter::writeCount(quint32 count)
{
    // 0xFFFF itself needs the long form because the reader takes FFFF as its escape. For example,
    // 70000 is written as FF FF 70 11 01 00.
    if (count < 0xFFFF) {
        writeUInt16(static_cast<quint16>(count));
    } else {
        writeUInt16(0xFFFF);
        writeUInt32(count);
    }
}
