// Feeds arbitrary bytes to the searchCheck.sr reader. Whatever it accepts must write back to
// bytes that read as the same state.
#include "store/SearchStateFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const std::optional<SearchState> state = DecodeSearchState(bytes);
    if (state && DecodeSearchState(EncodeSearchState(*state)) != state)
        std::abort();
    return 0;
}
