#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Builds the bytes of the search dialog's binary state files: little-endian integers and
// string records.
class ArchiveWriter
{
public:
    void writeInt32(qint32 value);
    void writeUInt16(quint16 value);
    void writeUInt32(quint32 value);
    // FF FE FF marks UTF-16; then the length in code units (one byte below 255, else FF and 16
    // bits below 0xFFFE, else FF FFFF and 32 bits), then the code units without terminator.
    void writeString(const QString& text);
    // A count: 16 bits below 0xFFFF, else FFFF and 32 bits.
    void writeCount(quint32 count);

    const QByteArray& bytes() const { return m_bytes; }

private:
    void writeByte(quint8 value);

    QByteArray m_bytes;
};
