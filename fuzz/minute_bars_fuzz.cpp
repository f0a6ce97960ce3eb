// The minute-bar reader on arbitrary reply bytes, raw and as the fetcher
// decodes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bar_checks.h"
#include "market/minute_bars.h"

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string decoded = fuzz::requireDecodedReply(raw);
    fuzz::requireSaneBars(parseMinuteBars(raw), raw);
    fuzz::requireSaneBars(parseMinuteBars(decoded), decoded);
    return 0;
}
