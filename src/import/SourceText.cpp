/*
 * Turns a source file's bytes into text. A UTF-16 byte-order mark selects UTF-16. Otherwise any
 * UTF-8 mark is dropped and the rest is checked by a hand-written UTF-8 validator, and CP932 is
 * tried only when that check fails. The validator's offset is what PlaceAtOffset turns into a line
 * and column for the failure. ReadSourceText chains ReadSourceFile and DecodeSourceText, appending
 * every failure to the caller's `unreadable` list and a CP932 reading to `notes`.
 */
#include "import/SourceText.h"

#include "common/WindowsText.h"
#include "import/SourceFile.h"

#include <QStringDecoder>

namespace {

bool startsWith(const QByteArray& bytes, const char* mark, qsizetype size)
{
    // The length test must come first: `first(size)` requires `size` not to exceed the view's
    // length.
    return bytes.size() >= size && QByteArrayView(bytes).first(size) == QByteArrayView(mark, size);
}

std::optional<QString> decodeUtf16(const QByteArray& bytes, QStringDecoder::Encoding encoding)
{
    // Stateless: the whole body is decoded in one call, and `hasError` then reports any sequence
    // UTF-16 cannot hold.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

// Walks the bytes one sequence at a time. For example, "a\xC3\xA9": 'a' is one byte; 0xC3 opens a
// two-byte sequence whose second byte 0xA9 is in range; `i` reaches 3, the size, so the result is
// -1.
qsizetype FirstNonUtf8Byte(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        qsizetype length;
        unsigned char low = 0x80;  // the bounds of the second byte, which rule out overlong
        unsigned char high = 0xBF; // forms, surrogates and code points beyond U+10FFFF
        // Leads 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above lie beyond
        // U+10FFFF. Those leads, and a stray continuation byte (0x80–0xBF), fall to the final
        // branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        // The size test comes before any byte is read, so a sequence cut off by the end of the
        // data reports its lead's offset. Only the second byte has tightened bounds; the later
        // bytes only need to be continuations.
        if (i + length > size || data[i + 1] < low || data[i + 1] > high)
            return i;
        for (qsizetype k = 2; k < length; ++k) {
            if (!isContinuation(data[i + k]))
                return i;
        }
        i += length;
    }
    return -1;
}

std::optional<SourceText> DecodeSourceText(const QByteArray& path, const QByteArray& bytes,
                                           Cp932Text cp932, ImportPlace* failure)
{
    // The UTF-16 marks are tested before anything else, so UTF-16 text is never checked as UTF-8.
    // FF FE means little-endian.
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2)) {
        const bool little = bytes[0] == '\xFF';
        if (auto text = decodeUtf16(bytes.mid(2),
                                    little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE))
            return SourceText{*text, false};
        *failure = ImportPlace{ShownPath(path), 0, 0,
                               QStringLiteral("UTF-16 として読めない文字があります")};
        return std::nullopt;
    }
    // Offsets from here on are offsets in `body`, which no longer includes the mark.
    const QByteArray body = startsWith(bytes, "\xEF\xBB\xBF", 3) ? bytes.mid(3) : bytes;
    const qsizetype bad = FirstNonUtf8Byte(body);
    if (bad < 0)
        return SourceText{QString::fromUtf8(body), false};
    // CP932 is tried even when the format refuses it, so that the reason can say the bytes look
    // like CP932.
    const std::optional<QString> asCp932 = DecodeCp932(body);
    if (asCp932 && cp932 == Cp932Text::Accepted)
        return SourceText{*asCp932, true};
    QString reason;
    if (!asCp932)
        reason = cp932 == Cp932Text::Accepted
                     ? QStringLiteral(
                           "UTF-8 としても Shift_JIS（CP932）としても読めないバイトがあります")
                     : QStringLiteral("UTF-8 として読めないバイトがあります");
    else
        reason = QStringLiteral("UTF-8 ではありません（Shift_JIS（CP932）のようです）。"
                                "UTF-8 で保存し直してください");
    // The byte-order mark holds no line break: the place in `body` is the place in the file.
    *failure = PlaceAtOffset(path, body, bad, reason);
    return std::nullopt;
}

std::optional<QString> ReadSourceText(const QByteArray& path, Cp932Text cp932,
                                      QList<ImportPlace>& unreadable, QList<ImportPlace>& notes)
{
    QString reason;
    const std::optional<QByteArray> bytes = ReadSourceFile(path, &reason);
    if (!bytes) {
        unreadable.append(ImportPlace{ShownPath(path), 0, 0, reason});
        return std::nullopt;
    }
    ImportPlace failure;
    std::optional<SourceText> text = DecodeSourceText(path, *bytes, cp932, &failure);
    if (!text) {
        unreadable.append(failure);
        return std::nullopt;
    }
    if (text->readAsCp932)
        notes.append(ImportPlace{ShownPath(path), 0, 0, ReadAsCp932Reason()});
    return std::move(text->text);
}

QString ReadAsCp932Reason()
{
    return QStringLiteral("UTF-8 ではないため、Shift_JIS（CP932）として読みました");
}
