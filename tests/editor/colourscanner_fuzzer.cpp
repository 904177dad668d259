// libFuzzer entry for the colouring scanner: the input's bytes, two at a
// time, are the UTF-16 text; any broken invariant aborts.

#include "scannerinvariants.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    if (!CheckTokens(text, ScanColourTokens(text)).empty() || !CheckLineByLine(text).empty())
        std::abort();
    return 0;
}
