// The day-bar reader on arbitrary reply bytes, raw and as the fetcher
// decodes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bar_checks.h"
#include "market/day_bars.h"

using namespace zorvik;

namespace {

// Adds one rule to the general checks: a dated bar must fall at 00:00:00. Bars without a date are
// skipped.
void requireDayBars(std::string_view reply) {
    const BarTable table = parseDayBars(reply);
    fuzz::requireSaneBars(table, reply);
    for (const Bar& bar : table.rows) {
        if (!bar.date) continue;
        fuzz::require(bar.date->hour == 0 && bar.date->minute == 0 && bar.date->second == 0,
                      "day bars are dated at midnight");
    }
}

}  // namespace

// Feeds the raw bytes and their GBK decoding to the reader. requireDecodedReply has already
// checked both decodings of the reply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string decoded = fuzz::requireDecodedReply(raw);
    requireDayBars(raw);
    requireDayBars(decoded);
    return 0;
}
