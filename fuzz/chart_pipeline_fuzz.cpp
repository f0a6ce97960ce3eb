// One panel from reply to picture: whatever the minute-bar reader makes of
// the input goes through MSTB and the three drawers onto recording surfaces,
// then the crosshair moves over the result. The last seven bytes choose the
// bars shown, the panel size, the panel and the mouse position (read from the
// end backwards, as FuzzedDataProvider reads numbers); the rest is the reply.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/mstb.h"
#include "chart/crosshair.h"
#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"
#include "chart/recording_surface.h"
#include "chart/store_panel_result.h"
#include "fuzz_checks.h"
#include "market/minute_bars.h"

using namespace zorvik;

namespace {

// The date formatter handed to DRAW_KXT: year, month and day without padding, so 2024-03-05 prints
// as 2024/3/5.
std::string shortDate(const DateTime& date) {
    return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
}

// Fails on any non-finite number the surface recorded, and on any label holding "nan" or "inf",
// which is how std::to_string prints NaN and infinity.
void requireFinitePicture(const RecordingSurface& surface) {
    fuzz::require(surface.allFinite(), "every drawn number is finite");
    for (const std::string& text : surface.texts()) {
        fuzz::require(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos,
                      "no label prints a non-finite number");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    PanelSettings settings;
    // The range takes in negative and zero counts. Width runs from 0 to 25,500 and height from 0
    // to 5,100, so empty panels are covered too.
    settings.barsShown = input.ConsumeIntegralInRange<int>(-3, 400);
    const double width = input.ConsumeIntegralInRange<int>(0, 255) * 100.0;
    const double height = input.ConsumeIntegralInRange<int>(0, 255) * 20.0;
    // Panel -1 and panel 3 fall outside the three panel sizes passed to the crosshair.
    const int panel = input.ConsumeIntegralInRange<int>(-1, 3);
    // Mouse positions run from -200 up to 25,300 across and from -40 up to 5,060 down, so the
    // pointer can sit before a panel or beyond it.
    const double mouseX = input.ConsumeIntegralInRange<int>(-2, 253) * 100.0;
    const double mouseY = input.ConsumeIntegralInRange<int>(-2, 253) * 20.0;
    settings.periodLabel = "30分钟";

    // Everything left after the bytes taken from the end is the reply.
    const TrendTable table = MSTB(parseMinuteBars(input.ConsumeRemainingBytesAsString()), settings.barsShown);
    // The row count floors at zero. For example, barsShown -3 gives max(-2, 0) = 0 rows, and 400
    // gives 401 rows.
    fuzz::require(table.rows.size() == static_cast<std::size_t>(std::max(settings.barsShown + 1, 0)),
                  "MSTB gives barsShown + 1 rows");

    const ChartLayout layout;
    ChartResults results;
    results.panelTrend.emplace();
    results.evaluation.emplace();

    RecordingSurface price(width, height);
    settings.panelIndex = panel;
    // The price panel is stored under the fuzzed index, while MACD and volume always use 1 and 2.
    // settings.panelIndex is set before each draw to match.
    storePanelResult(results, panel, DRAW_KXT(price, table, settings, layout, shortDate));
    requireFinitePicture(price);

    RecordingSurface macd(width, height);
    settings.panelIndex = 1;
    storePanelResult(results, 1, DRAW_MACD(macd, table, settings, layout));
    requireFinitePicture(macd);

    RecordingSurface volume(width, height);
    settings.panelIndex = 2;
    storePanelResult(results, 2, DRAW_VOL(volume, table, settings, layout));
    requireFinitePicture(volume);

    const std::array<PanelOuterSize, 3> sizes{{{width, height}, {width, height}, {width, height}}};
    // After the move, each scale row either reads no value at mouseY or reads a finite one.
    crosshairMouseMove(results, panel, mouseX, mouseY, sizes);
    for (const PanelScaleRow& scale : results.scale) {
        if (std::optional<double> value = crosshairValue(scale, mouseY)) {
            fuzz::require(std::isfinite(*value), "the crosshair reads a finite value");
        }
    }
    for (const PanelOverlay& overlay : results.overlays) {
        fuzz::require(overlay.box.text.find("nan") == std::string::npos &&
                          overlay.box.text.find("inf") == std::string::npos,
                      "the value box shows no non-finite number");
    }
    return 0;
}
