#include "chart/panel_span.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

PanelSpan::PanelSpan(int defaultBarsShown)
    : m_defaultBarsShown(defaultBarsShown), m_barsShown(defaultBarsShown) {}

int PanelSpan::newestRow(std::span<const DateTime> dates) const {
    const int last = static_cast<int>(dates.size()) - 1;
    if (!m_newest) return last;
    // The last bar dated on or before the kept date: the same bar while it is
    // stored, its predecessor once a re-basing took it away. A kept date older
    // than the bars a full window needs (every bar it stood on re-based away,
    // or a stand-in reply of newer bars only) shows the oldest stored bars in
    // a full window, where showNewestAt stops too.
    const auto after = std::upper_bound(dates.begin(), dates.end(), *m_newest);
    return std::max(static_cast<int>(after - dates.begin()) - 1, std::min(m_barsShown, last));
}

SpanRows PanelSpan::rows(std::span<const DateTime> dates) const {
    const int newest = newestRow(dates);
    return SpanRows{std::max(newest - m_barsShown, 0), newest};
}

void PanelSpan::showNewestAt(std::span<const DateTime> dates, int row) {
    const int last = static_cast<int>(dates.size()) - 1;
    // The oldest shown bar stops at row 0: a series of fewer bars than the
    // window holds shows them all, as the default span does.
    const int lowest = std::min(m_barsShown, last);
    row = std::clamp(row, lowest, std::max(last, 0));
    if (row >= last) {
        m_newest.reset();
    } else {
        m_newest = dates[static_cast<std::size_t>(row)];
    }
}

void PanelSpan::scrollBy(std::span<const DateTime> dates, int bars) {
    if (dates.empty()) return;
    showNewestAt(dates, newestRow(dates) + bars);
}

void PanelSpan::zoomTo(std::span<const DateTime> dates, int anchorRow, int barsShown) {
    if (barsShown == m_barsShown) return;
    if (dates.empty()) {
        m_barsShown = barsShown;
        return;
    }
    const SpanRows shown = rows(dates);
    anchorRow = std::clamp(anchorRow, shown.first, shown.newest);
    // The anchor's place across the plot, as a share of the bar slots from
    // the left end, stays where it was.
    const double share =
        m_barsShown > 0 ? static_cast<double>(anchorRow - (shown.newest - m_barsShown)) / m_barsShown : 1.0;
    m_barsShown = barsShown;
    const int slot = static_cast<int>(std::lround(share * barsShown));
    showNewestAt(dates, anchorRow - slot + barsShown);
}

void PanelSpan::zoomIn(std::span<const DateTime> dates, int anchorRow) {
    if (m_barsShown <= kFewestBarsShown) return;
    const int fewer = static_cast<int>(std::lround(m_barsShown / kZoomFactor));
    zoomTo(dates, anchorRow, std::max(std::min(fewer, m_barsShown - 1), kFewestBarsShown));
}

void PanelSpan::zoomOut(std::span<const DateTime> dates, int anchorRow, int plotWidthPx) {
    // barsShown + 1 bars, each at least kPixelsPerBar wide, none beyond the stored ones.
    const int most = std::min(plotWidthPx / kPixelsPerBar, static_cast<int>(dates.size())) - 1;
    if (m_barsShown >= most) return;
    const int more = static_cast<int>(std::lround(m_barsShown * kZoomFactor));
    zoomTo(dates, anchorRow, std::min(std::max(more, m_barsShown + 1), most));
}

void PanelSpan::limitTo(int plotWidthPx) {
    // Never below the default: a small window shows its view's bars as drawn before.
    const int most = std::max(plotWidthPx / kPixelsPerBar - 1, m_defaultBarsShown);
    m_barsShown = std::min(m_barsShown, most);
}

PanelSpan PanelSpan::dragged(std::span<const DateTime> dates, double dragPx, double barStepPx) const {
    PanelSpan moved = *this;
    if (!(barStepPx > 0.0) || !std::isfinite(dragPx)) return moved;
    const double bars = std::round(dragPx / barStepPx);
    const double limit = static_cast<double>(dates.size());
    moved.scrollBy(dates, -static_cast<int>(std::clamp(bars, -limit, limit)));
    return moved;
}

bool PanelSpan::wantsOlderBars(std::span<const DateTime> dates, PeriodKind kind, bool startStored) const {
    if (kind == PeriodKind::Minutes || startStored || dates.empty()) return false;
    return rows(dates).first < m_barsShown + 1;
}

}  // namespace zorvik
