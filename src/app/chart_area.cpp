/*
 * Coordinates the three chart panel widgets. For the current view plan it keeps per-job state:
 * series, bar length, bar dates and the span shown. It draws each stretch with its series' trend,
 * and turns mouse, wheel, drag and key events from the panels into crosshair moves, zooms, scrolls
 * and edits of drawings or alert lines. showView sets up the jobs, takeBars fills each job's dates
 * and trend, and draw paints them. Handler changes that move a span's newest row go through
 * linkSpans, so with time link on the other jobs follow.
 */
#include "app/chart_area.h"

#include <algorithm>

#include "app/chart_panel_widget.h"
#include "chart/bar_reading.h"
#include "chart/bar_slots.h"
#include "chart/shown_bars.h"
#include "chart/time_link.h"
#include "drawings/drawing_family.h"

namespace zorvik {

ChartArea::ChartArea(ChartSession& session, const std::array<ChartPanelWidget*, 3>& panels,
                     std::function<bool()> timeLinked, DateFormatter shortDate,
                     std::function<BarStore*()> store, std::function<std::optional<std::string>()> askNote,
                     QObject* parent)
    : QObject(parent),
      m_session(session),
      m_panels(panels),
      m_timeLinked(std::move(timeLinked)),
      m_shortDate(std::move(shortDate)),
      m_tools(new DrawingTools(std::move(store), std::move(askNote), this)) {
    // Every panel is wired to the same handlers; each signal carries its panel index where the
    // handler needs one.
    for (ChartPanelWidget* panel : m_panels) {
        connect(panel, &ChartPanelWidget::mouseMovedTo, this, &ChartArea::onMouseMoved);
        connect(panel, &ChartPanelWidget::chartKeyPressed, this, &ChartArea::onChartKey);
        connect(panel, &ChartPanelWidget::pointerLeft, this, &ChartArea::onPointerLeft);
        connect(panel, &ChartPanelWidget::wheelTurned, this, &ChartArea::onWheel);
        connect(panel, &ChartPanelWidget::dragStarted, this, &ChartArea::onDragStarted);
        connect(panel, &ChartPanelWidget::draggedBy, this, &ChartArea::onDragged);
        // mouseMovedTo also feeds onPointerMoved, so one move updates both the crosshair and any
        // drawing or alert line being dragged.
        connect(panel, &ChartPanelWidget::mouseMovedTo, this, &ChartArea::onPointerMoved);
        connect(panel, &ChartPanelWidget::released, this, &ChartArea::onReleased);
        connect(panel, &ChartPanelWidget::contextMenuAsked, this, &ChartArea::onContextMenu);
    }
}

void ChartArea::showView(ViewPlan plan, std::vector<SeriesKey> series) {
    m_plan = std::move(plan);
    m_jobs.clear();
    // m_jobs lines up index by index with m_plan.jobs; plan jobs with no series given get no
    // state, and extra series are ignored.
    for (std::size_t i = 0; i < m_plan.jobs.size() && i < series.size(); ++i) {
        const PanelJob& job = m_plan.jobs[i];
        m_jobs.push_back(JobState{series[i],
                                  jobBarLength(job.minuteBars, job.minuteScale, job.dayScale),
                                  {},
                                  PanelSpan(job.barsShown)});
    }
    // Trends and their versions are kept only for series the new view still shows; entries for
    // every other series are erased.
    const auto notShown = [&series](const auto& kept) {
        return std::find(series.begin(), series.end(), kept.first) == series.end();
    };
    std::erase_if(m_trends, notShown);
    std::erase_if(m_trendVersions, notShown);
    // The chosen bar and any drag refer to the old view's spans, so both are dropped.
    m_chosenDate.reset();
    m_drag.reset();
}

void ChartArea::takeBars(std::size_t job, const BarTable& bars, int version) {
    if (job >= m_jobs.size()) return;
    JobState& state = m_jobs[job];
    const auto known = m_trendVersions.find(state.series);
    // A version equal to the last one taken for this series means the same bars, so the trend
    // update and the drawings reload are both skipped.
    const bool sameBars = known != m_trendVersions.end() && known->second == version;
    SeriesTrend& trend = m_trends[state.series];
    if (!sameBars) trend.update(bars);
    m_trendVersions[state.series] = version;
    // A merge that re-based the bars moved the drawings on them too.
    if (!sameBars) m_tools->reload();
    // A refresh changes the newest bars: the dates before them stay as they are.
    const std::vector<Bar>& rows = trend.bars().rows;
    // Keeps the longest common prefix of dates and rebuilds the rest. For example, old dates
    // d1,d2,d3 and new rows d1,d2,d4,d5 keep d1,d2 and append d4,d5. A bar without a date is
    // stored as a default DateTime.
    std::size_t same = 0;
    while (same < state.dates.size() && same < rows.size() &&
           state.dates[same] == rows[same].date.value_or(DateTime{}))
        ++same;
    state.dates.resize(same);
    for (std::size_t row = same; row < rows.size(); ++row)
        state.dates.push_back(rows[row].date.value_or(DateTime{}));
}

const PanelSpan* ChartArea::span(int panel) const {
    const JobState* job = jobOf(panel);
    return job ? &job->span : nullptr;
}

ChartArea::JobState* ChartArea::jobOf(int panel) {
    // The non-const overload reuses the const search and casts the result back; this object is
    // non-const when this overload runs.
    return const_cast<JobState*>(std::as_const(*this).jobOf(panel));
}

const ChartArea::JobState* ChartArea::jobOf(int panel) const {
    // The plan's panel number picks the job. A panel with no job of its own falls back to the
    // first job with indicators, and nullptr means the panel shows no job.
    for (std::size_t i = 0; i < m_jobs.size(); ++i)
        if (m_plan.jobs[i].panel == panel) return &m_jobs[i];
    // The indicator panels of a single-period view show the stretch of its one job.
    for (std::size_t i = 0; i < m_jobs.size(); ++i)
        if (m_plan.jobs[i].withIndicators) return &m_jobs[i];
    return nullptr;
}

void ChartArea::draw(bool keepCrosshair) {
    const std::array<Surface*, 3> surfaces{&m_panels[0]->surface(), &m_panels[1]->surface(),
                                           &m_panels[2]->surface()};
    // beginView runs before any stretch is drawn, and drawDrawings after all of them, since it
    // reads m_session.shown and the panel scales.
    beginView(m_session, m_plan);
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        JobState& job = m_jobs[i];
        // A span zoomed out in a wider window narrows to this one's limit.
        job.span.limitTo(plotPixels(m_plan.jobs[i].panel));
        const SpanRows rows = job.span.rows(job.dates);
        drawPanelStretch(m_session, m_plan, m_plan.jobs[i], m_trends[job.series], rows.newest,
                         job.span.barsShown(), surfaces, m_shortDate);
    }
    drawDrawings();
    ++m_draws;
    restoreCrosshair(keepCrosshair);
    // Only after every panel is drawn does each job check whether its span wants older bars; the
    // signal names the job's series.
    for (const JobState& job : m_jobs)
        if (job.span.wantsOlderBars(job.dates, job.length.kind, false)) emit olderBarsWanted(job.series);
}

int ChartArea::plotPixels(int panel) const {
    // The panel index is clamped to 0..2, so any value picks a widget. The plot is the widget
    // width in twips minus both layout margins, converted to pixels and multiplied by the device
    // pixel ratio.
    const ChartPanelWidget& widget = *m_panels[static_cast<std::size_t>(std::clamp(panel, 0, 2))];
    const double plotTwips = widget.widthTwips() - m_session.layout.leftMargin - m_session.layout.rightMargin;
    return static_cast<int>(widget.surface().twipsScale().exactPixels({plotTwips}) *
                            widget.devicePixelRatioF());
}

std::array<PanelOuterSize, 3> ChartArea::panelSizes() const {
    std::array<PanelOuterSize, 3> sizes;
    for (int i = 0; i < 3; ++i) sizes[i] = {m_panels[i]->widthTwips(), m_panels[i]->heightTwips()};
    return sizes;
}

void ChartArea::updateOverlays() {
    for (ChartPanelWidget* p : m_panels) p->updateOverlay();
}

void ChartArea::restoreCrosshair(bool keepCrosshair) {
    if (!keepCrosshair) hideBarInfo(m_session.results);
    if (keepCrosshair && m_chosenDate) {
        // The chosen bar stays chosen while new bars arrive: found again by its stamp.
        const auto& shown = m_session.shown[static_cast<std::size_t>(m_activePanel)];
        std::optional<int> row;
        if (shown) row = rowStamped(shown->table, *m_chosenDate);
        if (row) {
            showChosenRow(*row);
        } else {
            m_chosenDate.reset();
            hideReadouts(m_session.results);
        }
    } else if (keepCrosshair && m_lastMouse) {
        const auto [panel, x, y] = *m_lastMouse;
        onMouseMoved(int(panel), x, y);
    }
    // Every panel repaints, whichever branch ran.
    for (ChartPanelWidget* p : m_panels) p->update();
}

void ChartArea::onMouseMoved(int panel, double x, double y) {
    // The panel is stored as a double so one array holds panel, x and y; hairRow and
    // restoreCrosshair read it back with int().
    m_lastMouse = std::array<double, 3>{double(panel), x, y};
    m_activePanel = panel;
    // A mouse move ends any bar chosen by keyboard; the pointer leads again.
    m_chosenDate.reset();
    crosshairMouseMove(m_session.results, panel, x, y, panelSizes());
    showBarsAt(m_session.results, m_session.shown, panel, x, m_timeLinked());
    updateOverlays();
}

void ChartArea::onPointerLeft() {
    // Entering the next panel moves the mouse there and shows the boxes again.
    m_lastMouse.reset();
    m_chosenDate.reset();
    hideBarInfo(m_session.results);
    updateOverlays();
}

std::optional<int> ChartArea::hairRow() const {
    const auto& shown = m_session.shown[static_cast<std::size_t>(m_activePanel)];
    if (!shown) return std::nullopt;
    // A bar chosen by key takes precedence over the pointer and is found by date. The pointer
    // counts only if its last move was over the active panel.
    if (m_chosenDate) return rowStamped(shown->table, *m_chosenDate);
    if (m_lastMouse && int((*m_lastMouse)[0]) == m_activePanel)
        return rowUnderX(m_session.shown, m_activePanel, (*m_lastMouse)[1]);
    return std::nullopt;
}

void ChartArea::onChartKey(int key) {
    // PageDown sends +1 and PageUp sends -1 to the watchlist, before any check of the active
    // panel.
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        emit watchlistPaged(key == Qt::Key_PageDown ? 1 : -1);
        return;
    }
    if (key == Qt::Key_Escape) {
        // Escape first cancels any drawing in progress, redrawing only if there was one, then
        // clears the crosshair and readouts.
        if (m_tools->cancel()) redraw();
        m_lastMouse.reset();
        m_chosenDate.reset();
        hideReadouts(m_session.results);
        updateOverlays();
        return;
    }
    const auto& shown = m_session.shown[static_cast<std::size_t>(m_activePanel)];
    JobState* job = jobOf(m_activePanel);
    if (!shown || !job) return;
    const SpanRows rows = job->span.rows(job->dates);
    // A table row is a series row counted from the left end of the stretch.
    const int leftEnd = rows.newest - job->span.barsShown();
    // From the chosen bar, else from the bar under the pointer.
    const std::optional<int> from = hairRow();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // ↑ zooms in and ↓ zooms out by one step around the hair's bar, or around the newest bar
        // when there is no hair.
        zoom(m_activePanel, key == Qt::Key_Up ? 1 : -1, from ? leftEnd + *from : rows.newest);
        return;
    }
    // At either end of the stretch, ← and → move it one bar, End goes back
    // to the newest bar; the hair stays at that end.
    const bool atOldest = from && shown->rows && *from == shown->rows->first;
    const bool atNewest = from && shown->rows && *from == shown->rows->last;
    // rows.first > 0 stops ← once the oldest loaded bar is already in the stretch.
    if (key == Qt::Key_Left && atOldest && rows.first > 0) {
        job->span.scrollBy(job->dates, -1);
        chooseSeriesRow(m_activePanel, rows.first - 1);
        return;
    }
    // → or End at the newest shown bar moves the span only while it does not already follow the
    // newest bar.
    if ((key == Qt::Key_Right || key == Qt::Key_End) && atNewest && !job->span.followsNewest()) {
        if (key == Qt::Key_Right) {
            job->span.scrollBy(job->dates, 1);
        } else {
            job->span.toNewest();
        }
        // The hair goes to the newest row of the span as it now stands.
        chooseSeriesRow(m_activePanel, job->span.rows(job->dates).newest);
        return;
    }
    const BarKey barKey = key == Qt::Key_Left    ? BarKey::Left
                          : key == Qt::Key_Right ? BarKey::Right
                          : key == Qt::Key_Home  ? BarKey::Home
                                                 : BarKey::End;
    // Inside the stretch, the keys move only the hair over the shown rows; when stepped gives no
    // row, nothing changes.
    if (std::optional<int> row = stepped(from, barKey, shown->rows)) showChosenRow(*row);
}

void ChartArea::chooseSeriesRow(int panel, int row) {
    const JobState* job = jobOf(panel);
    // Rows outside the job's dates are ignored. The bar is kept by date, not by row, so draw can
    // find it again after new bars arrive.
    if (!job || row < 0 || row >= static_cast<int>(job->dates.size())) return;
    m_chosenDate = job->dates[static_cast<std::size_t>(row)];
    linkSpans(panel);
    redraw();
}

void ChartArea::zoom(int panel, int steps, int anchor) {
    JobState* job = jobOf(panel);
    if (!job || !m_session.shown[static_cast<std::size_t>(panel)]) return;
    // Other panels are relinked only if the zoom moved this span's newest row.
    const int newestBefore = job->span.rows(job->dates).newest;
    // Positive steps zoom in and negative steps zoom out; zero steps change nothing but still
    // redraw.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0) {
            job->span.zoomIn(job->dates, anchor);
        } else {
            job->span.zoomOut(job->dates, anchor, plotPixels(panel));
        }
    }
    if (job->span.rows(job->dates).newest != newestBefore) linkSpans(panel);
    // A zoom in the middle of a drag: the drag goes on from the zoomed span
    // and from where the pointer is now, or the next move would undo the zoom.
    if (m_drag && m_drag->panel == panel) {
        m_drag->start = job->span;
        m_drag->fromDx = m_drag->lastDx;
    }
    redraw();
}

void ChartArea::onWheel(int panel, double x, int notches) {
    JobState* job = jobOf(panel);
    if (!job) return;
    const int leftEnd = job->span.rows(job->dates).newest - job->span.barsShown();
    const std::optional<int> under = rowUnderX(m_session.shown, panel, x);
    // The anchor is the series row under the pointer, or the newest row when the pointer is over
    // no bar.
    const int anchor = under ? leftEnd + *under : job->span.rows(job->dates).newest;
    // Away from the user shows fewer bars, as ↑ does; a turn of several notches is drawn once.
    zoom(panel, notches, anchor);
}

void ChartArea::onDragStarted(int panel, double x, double y) {
    // A press goes first to the drawing tools, then to the alert lines, then starts a span drag; a
    // press the tools take ends here.
    m_drag.reset();
    const std::optional<std::int64_t> selectedBefore =
        m_tools->selected() ? std::optional(m_tools->selected()->id) : std::nullopt;
    if (m_tools->press(panel, {x, y})) {
        redraw();
        return;
    }
    // The redraw also follows when a drawing was selected before the press, since that selection
    // may have changed.
    if (m_alertLines.press(panel, y) || selectedBefore) redraw();
    // While an alert line is being dragged, the chart does not pan.
    if (m_alertLines.dragging()) return;
    const JobState* job = jobOf(panel);
    // The drag keeps a copy of the span at press time, so each move is measured from the press,
    // not from the last move.
    if (job) m_drag = DragState{panel, job->span};
}

void ChartArea::onPointerMoved(int panel, double x, double y) {
    if (m_tools->move(panel, {x, y}) || m_alertLines.move(panel, y)) redraw();
}

void ChartArea::onReleased() {
    // A drawing edit ends on every release. An alert line moved to a new price is reported with
    // its id and price after the redraw.
    if (m_tools->release()) redraw();
    if (!m_alertLines.dragging()) return;
    const std::optional<MovedLevel> moved = m_alertLines.release();
    redraw();
    if (moved) emit alertLevelMoved(moved->id, moved->price);
}

void ChartArea::onContextMenu(int panel, double x, double y, const QPoint& global) {
    // A right click prefers a drawing under the pointer. Otherwise, where the alert lines give a
    // price for that height, the price menu opens with it; if neither applies, no menu opens.
    const bool chosen = m_tools->selectAt(panel, {x, y});
    redraw();
    if (chosen) {
        emit drawingMenuWanted(global);
    } else if (const std::optional<double> price = m_alertLines.priceAt(panel, y)) {
        emit priceMenuWanted(*price, global);
    }
}

void ChartArea::drawDrawings() {
    m_tools->showSecurity(m_session.security.symbol);
    for (int p = 0; p < 3; ++p) {
        const auto& shown = m_session.shown[static_cast<std::size_t>(p)];
        const JobState* job = jobOf(p);
        // A panel with no job or no shown rows gets its drawing and alert-line mappings cleared,
        // so an old mapping does not linger and nothing paints there.
        if (!shown || !job || !shown->rows) {
            m_tools->setPanel(p, std::nullopt);
            m_alertLines.setPanel(p, std::nullopt, 0);
            continue;
        }
        const int leftEnd = job->span.rows(job->dates).newest - job->span.barsShown();
        ChartPanelWidget& widget = *m_panels[static_cast<std::size_t>(p)];
        // The time axis is offset by -leftEnd so series rows map to the panel's table positions.
        // Alert lines get the mapping only on price panels. The last field is one device pixel in
        // twips.
        DrawingPanel place{
            PlotMapping{TimeAxis(job->dates, -leftEnd, job->length), shown->barStep,
                        m_session.results.scale[static_cast<std::size_t>(p)], shown->frame.plotWidth},
            familyOf(job->length), shown->content == PanelContent::Price, &*shown,
            widget.surface().twipsScale().twips(1.0 / widget.devicePixelRatioF()).value};
        m_tools->setPanel(p, place);
        m_tools->paint(p, widget.surface());
        m_alertLines.setPanel(p, place.prices ? std::optional(place.mapping) : std::nullopt,
                              place.pixelTwips);
        m_alertLines.paint(p, widget.surface());
    }
}

void ChartArea::onDragged(int panel, double dx) {
    JobState* job = jobOf(panel);
    const auto& shown = m_session.shown[static_cast<std::size_t>(panel)];
    // Drag moves count only on the panel the drag began on.
    if (!job || !shown || !m_drag || m_drag->panel != panel) return;
    // The offset is measured from fromDx, which a zoom in mid-drag resets.
    const PanelSpan moved = m_drag->start.dragged(job->dates, dx - m_drag->fromDx, shown->barStep);
    m_drag->lastDx = dx;
    // A move too small to change the newest row leaves the span as it is and skips the redraw.
    if (moved.rows(job->dates).newest == job->span.rows(job->dates).newest) return;
    job->span = moved;
    linkSpans(panel);
    redraw();
}

void ChartArea::linkSpans(int panel) {
    const JobState* source = jobOf(panel);
    // With time link off, or with no job on this panel, the other spans stay where they are.
    if (!source || !m_timeLinked()) return;
    const int newest = source->span.rows(source->dates).newest;
    for (JobState& target : m_jobs) {
        if (&target == source) continue;
        // Each other job shows as its newest bar the row linkedSeriesRow matches to the source's
        // newest; a job with no match keeps its span.
        if (const auto row =
                linkedSeriesRow(source->dates, source->length, newest, target.dates, target.length))
            target.span.showNewestAt(target.dates, *row);
    }
}

void ChartArea::showChosenRow(int row) {
    const std::optional<KeyedHair> hair = hairAtRow(m_session.results, m_session.shown, m_activePanel, row);
    // A row the hair cannot be placed on leaves the chosen bar and the crosshair as they were.
    if (!hair) return;
    m_chosenDate = m_session.shown[static_cast<std::size_t>(m_activePanel)]->table.rows[row].date;
    crosshairMouseMove(m_session.results, m_activePanel, hair->x, hair->y.value_or(0), panelSizes());
    if (!hair->y) {
        // A bar the scale cannot place has no height to read.
        m_session.results.overlays[m_activePanel].horizontal.visible = false;
        m_session.results.overlays[m_activePanel].box.visible = false;
    }
    showBarsAt(m_session.results, m_session.shown, m_activePanel, hair->x, m_timeLinked());
    updateOverlays();
}

}  // namespace zorvik
