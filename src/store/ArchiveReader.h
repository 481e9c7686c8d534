#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Reads the bytes that ArchiveWriter writes. Every read fails, leaving its output alone, when
// the bytes left are too few or the form is not one the writer makes; a length is checked
// against the bytes left before anything is allocated for it.
class ArchiveReader
{
public:
    explicit ArchiveReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool readInt32(qint32& value);
    bool readUInt16(quint16& value);
    bool readUInt32(quint32& value);
    bool readString(QString& text);
    bool readCount(quint32& count);

    qsizetype bytesLeft() const { return m_bytes.size() - m_at; }

private:
    bool readByte(quint8& value);
    bool readUInt64(quint64& value);
    bool readStringLength(quint64& length);

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};
