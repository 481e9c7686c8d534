#include "common/WindowsText.h"

#include <QStringDecoder>
#include <QStringList>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <limits>
#include <memory>

namespace {

// ICU's canonical name of Microsoft's table. Plain JIS Shift_JIS maps 0x8160 to 〜 and
// 0x817C to − where Windows has ～ and －; the aliases "windows-932" and "cp932" lead here.
constexpr char Cp932Table[] = "ibm-943_P15A-2003";

struct ConverterClose
{
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

} // namespace

std::optional<QString> DecodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> DecodeCp932(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.size() >= std::numeric_limits<int32_t>::max())
        return std::nullopt; // more than ICU takes in one call, and no settings file or name
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(Cp932Table, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at the first byte that is not CP932 instead of putting a substitute in its place.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    // Every CP932 character takes one or two bytes and becomes one UTF-16 code unit.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    return text;
}

std::optional<QByteArray> EncodeCp932(const QString& text)
{
    if (text.isEmpty())
        return QByteArray();
    if (text.size() >= std::numeric_limits<int32_t>::max() / 2)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(Cp932Table, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at the first character without a mapping instead of writing a substitute; ICU's
    // one-way "fallback" mappings stay off, as they are by default.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    // Every UTF-16 code unit becomes at most two bytes.
    QByteArray bytes(text.size() * 2 + 1, Qt::Uninitialized);
    const int32_t length = ucnv_fromUChars(
        converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(length);
    return bytes;
}

QString ReadableFileName(const QByteArray& name)
{
    if (std::optional<QString> text = DecodeUtf8(name))
        return *text;
    if (std::optional<QString> text = DecodeCp932(name))
        return *text;
    return QString::fromUtf8(name);
}

QString ReadablePath(const QByteArray& path)
{
    QStringList names;
    for (const QByteArray& name : path.split('/'))
        names.append(ReadableFileName(name));
    return names.join(QLatin1Char('/'));
}
