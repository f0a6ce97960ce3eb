#pragma once

#include <optional>
#include <span>

#include "chart/time_link.h"
#include "market/date_time.h"

namespace zorvik {

/// The rows of a series a panel shows, both included, row 0 = the oldest
/// stored bar. first > newest only for a series without bars.
struct SpanRows {
    int first = 0;
    int newest = -1;
};

/// Which bars of its whole stored series a panel shows: a run of
/// barsShown + 1 consecutive bars (barsShown as the drawers take it) ending
/// at the newest shown bar. The span keeps the newest shown bar by its
/// date, so bars added before it (older pages) or after it (a refresh) leave
/// it on the same bars, unless it follows the newest bar. Every operation
/// takes the dates of the series as it is now, oldest first, strictly rising.
class PanelSpan {
public:
    /// Fewest bar slots a zoom in leaves.
    static constexpr int kFewestBarsShown = 20;
    /// Factor of one zoom step.
    static constexpr double kZoomFactor = 1.25;
    /// Narrowest bar a zoom out allows, in device pixels of plot width.
    static constexpr int kPixelsPerBar = 2;

    /// The default span: at the newest bar, following new ones, with
    /// `defaultBarsShown` (the panel's BarsShown: 144 or 89).
    explicit PanelSpan(int defaultBarsShown);

    /// The bar slots shown: the panel shows barsShown() + 1 bars.
    int barsShown() const { return m_barsShown; }

    /// True while the span ends at the newest bar and follows new bars.
    bool followsNewest() const { return !m_newest.has_value(); }

    /// The rows shown of a series with these dates: the newest shown bar (the
    /// newest bar while following; else the bar of its date, or the last one
    /// before that date when it is gone) and up to barsShown() bars before it.
    SpanRows rows(std::span<const DateTime> dates) const;

    /// ↑ or the wheel forward: barsShown ÷ 1.25 (at least kFewestBarsShown),
    /// keeping `anchorRow` (the bar under the pointer or the hair, else the
    /// newest shown bar) at the same place across the plot as far as the
    /// series' ends allow.
    void zoomIn(std::span<const DateTime> dates, int anchorRow);

    /// ↓ or the wheel back: barsShown × 1.25, at most one bar per
    /// kPixelsPerBar of `plotWidthPx` (device pixels) and at most the stored
    /// bars, keeping `anchorRow` in place as zoomIn does. A span already
    /// wider than the limits stays as it is.
    void zoomOut(std::span<const DateTime> dates, int anchorRow, int plotWidthPx);

    /// After the plot changed width: a span zoomed out past one bar per
    /// kPixelsPerBar of `plotWidthPx` (device pixels) narrows to that limit,
    /// never below the default, keeping its newest shown bar.
    void limitTo(int plotWidthPx);

    /// Moves the span `bars` bars: positive towards newer bars, negative
    /// towards older ones, stopping at either end of the series (the oldest
    /// shown bar at row 0, the newest at the newest bar, which it then follows).
    void scrollBy(std::span<const DateTime> dates, int bars);

    /// Makes `row` the newest shown bar, within the series' ends as scrollBy
    /// keeps them (a time-linked panel, a drag).
    void showNewestAt(std::span<const DateTime> dates, int row);

    /// The span a drag gives that began on this span: `dragPx` device
    /// pixels to the right (negative: left) at `barStepPx` pixels per bar
    /// moves it by whole bars, to older bars when dragged to the right, as
    /// the chart follows the pointer.
    PanelSpan dragged(std::span<const DateTime> dates, double dragPx, double barStepPx) const;

    /// End: back to the newest bar, following new bars; the zoom stays.
    void toNewest() { m_newest.reset(); }

    /// Whether to ask for older bars: the span has come within one screen
    /// (barsShown() + 1 bars) of the oldest stored bar, the bars are day,
    /// week or month bars (the minute service has no older pages), and the
    /// series' start is not known to be stored already.
    bool wantsOlderBars(std::span<const DateTime> dates, PeriodKind kind, bool startStored) const;

private:
    int newestRow(std::span<const DateTime> dates) const;
    void zoomTo(std::span<const DateTime> dates, int anchorRow, int barsShown);

    int m_defaultBarsShown;
    int m_barsShown;
    /// The date of the newest shown bar; nothing while following the newest bar.
    std::optional<DateTime> m_newest;
};

}  // namespace zorvik
