#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "analysis/series_trend.h"
#include "app/alert_lines.h"
#include "app/drawing_tools.h"
#include "chart/crosshair.h"
#include "chart/panel_span.h"
#include "feed/series_key.h"
#include "market/date_time.h"
#include "views/chart_session.h"
#include "views/views.h"

namespace zorvik {

class BarStore;
class ChartPanelWidget;

/// The three chart panels of the main window as windows onto whole stored
/// series: per panel the stretch it shows (a PanelSpan) and the series' kept
/// trend values; the crosshair following the mouse, the info boxes, and the
/// keys, wheel and drags that read, zoom and scroll the bars. Reads and
/// writes the session's results and shown bars.
class ChartArea : public QObject {
    Q_OBJECT
public:
    /// Drives `panels` (top to bottom) over `session`; `timeLinked` tells
    /// whether 时间联动 is on; `shortDate` writes the date labels; the
    /// drawings are kept in `store` (nothing without one) and a note's text
    /// asked for with `askNote`.
    ChartArea(ChartSession& session, const std::array<ChartPanelWidget*, 3>& panels,
              std::function<bool()> timeLinked, DateFormatter shortDate, std::function<BarStore*()> store,
              std::function<std::optional<std::string>()> askNote, QObject* parent);

    /// The drawings on the panels and the tools that make and change them.
    DrawingTools& drawingTools() { return *m_tools; }
    /// The price alerts of the security on screen, drawn on its price panels.
    AlertLines& alertLines() { return m_alertLines; }

    /// A view starts: `series` are the series of the jobs of `plan`, in job
    /// order. Every panel starts at its default stretch (the newest bar, the
    /// job's barsShown) and no bar is chosen. Trend values kept for a series
    /// the view shows again stay.
    void showView(ViewPlan plan, std::vector<SeriesKey> series);

    /// The whole stored series of job `job` (row 0 oldest) as it is now, at
    /// `version` (SeriesFeed::barsVersion): bars of the version taken last
    /// are not looked at again; of another, trend values of the bars it
    /// leaves unchanged are kept.
    void takeBars(std::size_t job, const BarTable& bars, int version);

    /// Draws every panel of the view from its stretch, in job order, then,
    /// with `keepCrosshair`, keeps the bar chosen with the keys (found again
    /// by its stamp) or the hairs where the mouse left them; without, hides
    /// the info boxes. Asks for older bars where a stretch nears the oldest.
    void draw(bool keepCrosshair);

    /// The stretch panel `panel` shows; nothing for a panel the view leaves empty.
    const PanelSpan* span(int panel) const;

    /// How many times draw() drew the panels.
    int draws() const { return m_draws; }

signals:
    /// Page Up (-1) or Page Down (+1) was typed on a panel.
    void watchlistPaged(int step);
    /// A panel's stretch came within one screen of the oldest stored bar of `series`.
    void olderBarsWanted(const SeriesKey& series);
    /// The right button was pressed on a drawing, now selected: its menu
    /// goes at `global` (screen pixels).
    void drawingMenuWanted(const QPoint& global);
    /// The right button was pressed on a price panel's plot off any drawing,
    /// at `price` (rounded to the cent): its menu goes at `global`.
    void priceMenuWanted(double price, const QPoint& global);
    /// An alert's line was dragged to a new level and let go.
    void alertLevelMoved(std::int64_t id, double price);

private:
    /// One job of the view on screen: its series and the stretch shown.
    struct JobState {
        SeriesKey series;
        BarLength length;
        std::vector<DateTime> dates;  ///< the stamps of the series' bars, oldest first
        PanelSpan span{144};
    };

    /// A drag under way: the span it moves from and the pointer's offset
    /// (from the press) it counts from, both taken again after a zoom.
    struct DragState {
        int panel = 0;
        PanelSpan start;
        double fromDx = 0;
        double lastDx = 0;  ///< the offset of the last move
    };

    void onMouseMoved(int panel, double x, double y);
    /// Hides the info boxes once the pointer has left the panels.
    void onPointerLeft();
    /// ←, →, Home and End read the chart (scrolling at the ends of the
    /// stretch), ↑ and ↓ zoom, Esc hides the readouts; Page Up and Page Down
    /// page the watchlist.
    void onChartKey(int key);
    void onWheel(int panel, double x, int notches);
    void onDragStarted(int panel, double x, double y);
    void onDragged(int panel, double dx);
    /// The stroke under way or the drawing dragged follows the pointer.
    void onPointerMoved(int panel, double x, double y);
    void onReleased();
    void onContextMenu(int panel, double x, double y, const QPoint& global);
    /// Draws the drawings and the alert lines on every panel shown, over what the drawers left.
    void drawDrawings();
    /// Puts the crosshair on `row` of the active panel, as the keys choose it.
    void showChosenRow(int row);
    /// Draws again after a zoom or scroll, keeping the crosshair.
    void redraw() { draw(true); }
    /// The row of the active panel the hair reads: the chosen bar, else the
    /// bar under the pointer; nothing when neither is on the panel.
    std::optional<int> hairRow() const;
    /// Zooms panel `panel` `steps` steps in (positive) or out (negative),
    /// keeping the series row `anchor` in place, and draws once. With 时间联动
    /// on, the other panels follow when the newest shown bar moved.
    void zoom(int panel, int steps, int anchor);
    /// The plot width of panel `panel` at its present size, in device pixels.
    int plotPixels(int panel) const;
    /// Makes the series row `row` of panel `panel` the chosen bar, by its stamp.
    void chooseSeriesRow(int panel, int row);
    /// With 时间联动 on, moves the other panels so that their newest shown
    /// bars cover the moment of panel `panel`'s newest shown bar.
    void linkSpans(int panel);
    JobState* jobOf(int panel);
    const JobState* jobOf(int panel) const;
    void restoreCrosshair(bool keepCrosshair);
    void updateOverlays();
    std::array<PanelOuterSize, 3> panelSizes() const;

    ChartSession& m_session;
    std::array<ChartPanelWidget*, 3> m_panels;
    std::function<bool()> m_timeLinked;
    DateFormatter m_shortDate;
    ViewPlan m_plan;
    std::vector<JobState> m_jobs;                      ///< one per job of m_plan
    std::map<SeriesKey, SeriesTrend> m_trends;         ///< of the series of m_jobs
    std::map<SeriesKey, int> m_trendVersions;          ///< the bars' version each trend was computed from
    std::optional<DragState> m_drag;                   ///< since the last press of the left button
    std::optional<std::array<double, 3>> m_lastMouse;  ///< panel, x, y of the last mouse move
    int m_activePanel = 0;                             ///< the panel the pointer was last over
    std::optional<DateTime> m_chosenDate;              ///< the bar chosen with the keys, by its stamp
    int m_draws = 0;
    DrawingTools* m_tools = nullptr;
    AlertLines m_alertLines;
};

}  // namespace zorvik
