// The drawings exchange format: any text read as a file of drawings. What
// is read is sound (a market symbol, every drawing with its kind's number of
// points, finite positive prices, real times, width 1 or 2), and written out
// and read again it gives the same drawings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drawings/drawing_kind.h"
#include "drawings/drawings_json.h"
#include "fuzz_checks.h"
#include "market/current_security.h"

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DrawingsReading reading = readDrawingsJson(text);
    fuzz::require(reading.file.has_value() == reading.error.empty(),
                  "a file is read or refused with a reason");
    if (!reading.file) return 0;
    fuzz::require(isMarketSymbol(reading.file->symbol), "a file read names a market symbol");
    for (const Drawing& drawing : reading.file->drawings) {
        fuzz::require(static_cast<int>(drawing.points.size()) == pointCount(drawing.kind),
                      "a drawing has its kind's points");
        fuzz::require(drawing.style.width == 1 || drawing.style.width == 2, "a width is 1 or 2");
        for (const DrawingPoint& point : drawing.points) {
            fuzz::require(std::isfinite(point.price) && point.price > 0, "a price is finite and positive");
            fuzz::require(isCalendarDateTime(point.time), "a time is a real moment");
        }
    }
    const DrawingsReading again =
        readDrawingsJson(drawingsJson(reading.file->symbol, reading.file->drawings));
    fuzz::require(again.file.has_value(), "what is written reads back");
    fuzz::require(again.file->drawings == reading.file->drawings,
                  "written and read again: the same drawings");
    return 0;
}
