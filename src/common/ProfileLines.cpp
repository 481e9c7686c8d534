#include "common/ProfileLines.h"

#include "common/WindowsText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <functional>

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr char Utf16Mark[] = "\xFF\xFE";

// One line's bytes, without its line end, and what the line end was.
struct Piece
{
    QByteArray content;
    bool crLf = false;
    bool ended = false;
};

// Cuts the text into lines at each line feed of `unit` bytes (1 for UTF-8 and CP932, 2 for
// UTF-16LE, where a line feed is a whole code unit).
QList<Piece> splitLines(const QByteArray& bytes, qsizetype unit)
{
    const QByteArray lineFeed = unit == 2 ? QByteArrayLiteral("\n\0") : QByteArrayLiteral("\n");
    const QByteArray carriageReturn =
        unit == 2 ? QByteArrayLiteral("\r\0") : QByteArrayLiteral("\r");
    QList<Piece> pieces;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype found = bytes.indexOf(lineFeed, start);
        while (found >= 0 && (found - start) % unit != 0)
            found = bytes.indexOf(lineFeed, found + 1);
        Piece piece;
        piece.ended = found >= 0;
        piece.content = bytes.mid(start, (piece.ended ? found : bytes.size()) - start);
        if (piece.ended && piece.content.endsWith(carriageReturn)) {
            piece.content.chop(unit);
            piece.crLf = true;
        }
        pieces.append(piece);
        start = piece.ended ? found + unit : bytes.size();
    }
    return pieces;
}

ProfileLines fromPieces(const QList<Piece>& pieces, ProfileEncoding encoding,
                        const std::function<QString(const QByteArray&)>& decode)
{
    ProfileLines profile;
    profile.encoding = encoding;
    if (pieces.isEmpty())
        return profile;
    profile.crLf = pieces.first().crLf;
    profile.finalEnd = pieces.last().ended;
    for (const Piece& piece : pieces) {
        // A last line without a line end gets the file's one if a line is added after it.
        const bool crLf = piece.ended ? piece.crLf : profile.crLf;
        profile.lines.append({decode(piece.content), piece.content, crLf});
    }
    return profile;
}

QString decodeUtf16(const QByteArray& bytes)
{
    return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
}

// Mixed or damaged text (a hand edit in another encoding): each line on its own.
QString decodeEitherWay(const QByteArray& bytes)
{
    std::optional<QString> text = DecodeUtf8(bytes);
    if (!text)
        text = DecodeCp932(bytes);
    return text ? *text : QString::fromUtf8(bytes);
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::optional<QByteArray> encodeText(const QString& text, ProfileEncoding encoding)
{
    switch (encoding) {
    case ProfileEncoding::Cp932:
        return EncodeCp932(text);
    case ProfileEncoding::Utf16LE:
        return QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
    case ProfileEncoding::Utf8:
    case ProfileEncoding::Utf8WithMark:
        break;
    }
    return text.toUtf8();
}

// The whole file in `encoding`, lines read keeping their bytes when `keepBytes`; nullopt when a
// text does not fit the encoding.
std::optional<QByteArray> encodeAll(const ProfileLines& profile, ProfileEncoding encoding,
                                    bool keepBytes)
{
    const bool wide = encoding == ProfileEncoding::Utf16LE;
    QByteArray bytes = wide                                        ? QByteArray(Utf16Mark)
                       : encoding == ProfileEncoding::Utf8WithMark ? QByteArray(Utf8Mark)
                                                                   : QByteArray();
    for (qsizetype i = 0; i < profile.lines.size(); ++i) {
        const ProfileLine& line = profile.lines[i];
        if (keepBytes && line.bytes) {
            bytes += *line.bytes;
        } else {
            const std::optional<QByteArray> text = encodeText(line.text, encoding);
            if (!text)
                return std::nullopt;
            bytes += *text;
        }
        if (i + 1 == profile.lines.size() && !profile.finalEnd)
            break;
        if (line.crLf)
            bytes += wide ? QByteArrayLiteral("\r\0") : QByteArrayLiteral("\r");
        bytes += wide ? QByteArrayLiteral("\n\0") : QByteArrayLiteral("\n");
    }
    return bytes;
}

} // namespace

ProfileLines DecodeProfileLines(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf16Mark)) {
        QByteArray units = bytes.mid(2);
        units.chop(units.size() % 2); // half a code unit: a file cut short
        return fromPieces(splitLines(units, 2), ProfileEncoding::Utf16LE, decodeUtf16);
    }
    const bool marked = bytes.startsWith(Utf8Mark);
    const QByteArray body = marked ? bytes.mid(3) : bytes;
    const QList<Piece> pieces = splitLines(body, 1);
    // Lines are cut at 0x0A, which is never part of a longer character in UTF-8 or CP932, so
    // each line of text that is whole in one of them is whole in it too.
    if (DecodeUtf8(body)) {
        ProfileEncoding encoding = marked ? ProfileEncoding::Utf8WithMark : ProfileEncoding::Utf8;
        // Plain ASCII with CR LF is how the Windows version starts its file: it reads CP932.
        if (!marked && !pieces.isEmpty() && pieces.first().crLf && isAscii(body))
            encoding = ProfileEncoding::Cp932;
        return fromPieces(pieces, encoding, decodeEitherWay);
    }
    if (!marked && DecodeCp932(body)) {
        return fromPieces(pieces, ProfileEncoding::Cp932, [](const QByteArray& line) {
            return DecodeCp932(line).value_or(QString());
        });
    }
    return fromPieces(pieces, marked ? ProfileEncoding::Utf8WithMark : ProfileEncoding::Utf8,
                      decodeEitherWay);
}

ProfileLine NewProfileLine(const ProfileLines& profile, const QString& text)
{
    return {text, std::nullopt, profile.crLf};
}

QByteArray EncodeProfileLines(const ProfileLines& profile)
{
    if (std::optional<QByteArray> bytes = encodeAll(profile, profile.encoding, true))
        return *bytes;
    // Only CP932 can refuse a character. Every line was read whole as CP932 (or ASCII), so each
    // has its text, and UTF-16LE behind a mark is the other form the Windows version reads.
    return *encodeAll(profile, ProfileEncoding::Utf16LE, false);
}
