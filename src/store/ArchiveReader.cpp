/*
 * Decodes, at a cursor m_at over a byte view, the little-endian integers, counts and UTF-16 string
 * records that ArchiveWriter builds. Wider reads are built from narrower ones: 32 bits from two
 * 16-bit halves, 64 from two 32-bit halves.
 */
#include "store/ArchiveReader.h"

bool ArchiveReader::readByte(quint8& value)
{
    if (bytesLeft() < 1)
        return false;
    value = static_cast<quint8>(m_bytes[m_at]);
    ++m_at;
    return true;
}

bool ArchiveReader::readUInt16(quint16& value)
{
    if (bytesLeft() < 2)
        return false;
    // Low byte first: bytes 34 12 give 0x1234.
    value = static_cast<quint16>(static_cast<quint8>(m_bytes[m_at]) |
                                 (static_cast<quint8>(m_bytes[m_at + 1]) << 8));
    m_at += 2;
    return true;
}

bool ArchiveReader::readUInt32(quint32& value)
{
    quint16 low = 0;
    quint16 high = 0;
    // Checking all four bytes first means a short input fails before the first half moves the
    // cursor.
    if (bytesLeft() < 4 || !readUInt16(low) || !readUInt16(high))
        return false;
    value = static_cast<quint32>(low) | (static_cast<quint32>(high) << 16);
    return true;
}

bool ArchiveReader::readUInt64(quint64& value)
{
    quint32 low = 0;
    quint32 high = 0;
    if (bytesLeft() < 8 || !readUInt32(low) || !readUInt32(high))
        return false;
    value = static_cast<quint64>(low) | (static_cast<quint64>(high) << 32);
    return true;
}

bool ArchiveReader::readInt32(qint32& value)
{
    quint32 raw = 0;
    if (!readUInt32(raw))
        return false;
    value = static_cast<qint32>(raw);
    return true;
}

bool ArchiveReader::readStringLength(quint64& length)
{
    // The writer always marks UTF-16 with FF FE FF; a narrow string is not one of ours.
    quint8 mark = 0;
    quint16 unicode = 0;
    // The mark is FF, then the 16-bit value 0xFFFE, stored as FE FF.
    if (!readByte(mark) || mark != 0xFF || !readUInt16(unicode) || unicode != 0xFFFE)
        return false;
    quint8 shortLength = 0;
    if (!readByte(shortLength))
        return false;
    // Each width's all-ones value means a wider length follows. For example FF 2C 01 reads 0x012C,
    // which is 300 code units.
    if (shortLength < 0xFF) {
        length = shortLength;
        return true;
    }
    quint16 mediumLength = 0;
    if (!readUInt16(mediumLength))
        return false;
    if (mediumLength < 0xFFFF) {
        length = mediumLength;
        return true;
    }
    quint32 longLength = 0;
    if (!readUInt32(longLength))
        return false;
    if (longLength < 0xFFFFFFFF) {
        length = longLength;
        return true;
    }
    return readUInt64(length);
}

bool ArchiveReader::readString(QString& text)
{
    const qsizetype start = m_at;
    quint64 length = 0;
    // Each code unit takes two bytes, so a length above half the bytes left fails before the
    // string is allocated. On any failure the cursor goes back to the mark.
    if (!readStringLength(length) || length > static_cast<quint64>(bytesLeft()) / 2) {
        m_at = start;
        return false;
    }
    const auto units = static_cast<qsizetype>(length);
    QString read(units, Qt::Uninitialized);
    // Reads each code unit low byte first. Unpaired surrogates are kept as they are.
    for (qsizetype i = 0; i < units; ++i) {
        const auto low = static_cast<quint8>(m_bytes[m_at + 2 * i]);
        const auto high = static_cast<quint8>(m_bytes[m_at + 2 * i + 1]);
        read[i] = QChar(static_cast<char16_t>(low | (high << 8)));
    }
    m_at += 2 * units;
    text = read;
    return true;
}

// FFFF escapes to a 32-bit count. If those four bytes are missing, the two escape bytes stay
// consumed.
bool ArchiveReader::readCount(quint32& count)
{
    quint16 shortCount = 0;
    if (!readUInt16(shortCount))
        return false;
    if (shortCount < 0xFFFF) {
        count = shortCount;
        return true;
    }
    return readUInt32(count);
}
