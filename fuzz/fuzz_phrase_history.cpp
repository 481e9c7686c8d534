// Feeds arbitrary bytes to the arCombo1.sr reader. Whatever it accepts must write back to
// bytes that read as the same phrases.
#include "store/PhraseHistoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const std::optional<QStringList> phrases = DecodePhraseHistory(bytes);
    if (phrases && DecodePhraseHistory(EncodePhraseHistory(*phrases)) != phrases)
        std::abort();
    return 0;
}
