#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <optional>

#include "chart/crosshair.h"
#include "market/date_time.h"
#include "views/chart_session.h"

namespace zorvik {

class ChartPanelWidget;

/// The interaction with the three chart panels of the main window: the
/// crosshair following the mouse, the info boxes, and the keys that read the
/// bars. Reads and writes the session's results and shown bars; the window
/// draws the panels.
class ChartArea : public QObject {
    Q_OBJECT
public:
    /// Drives `panels` (top to bottom) over `session`; `timeLinked` tells
    /// whether 时间联动 is on.
    ChartArea(ChartSession& session, const std::array<ChartPanelWidget*, 3>& panels,
              std::function<bool()> timeLinked, QObject* parent);

    /// A bar chosen in the bars of another view means nothing in this one.
    void forgetChosenBar() { m_chosenDate.reset(); }

    /// After the panels were drawn again: with `keepCrosshair`, the bar
    /// chosen with the keys stays chosen (found again by its stamp) or the
    /// hairs stay where the mouse left them; without, the info boxes are
    /// hidden. Repaints every panel.
    void restoreCrosshair(bool keepCrosshair);

signals:
    /// Page Up (-1) or Page Down (+1) was typed on a panel.
    void watchlistPaged(int step);

private:
    void onMouseMoved(int panel, double x, double y);
    /// Hides the info boxes once the pointer has left the panels.
    void onPointerLeft();
    /// ←, →, Home, End and Esc read the chart; Page Up and Page Down page the watchlist.
    void onChartKey(int key);
    /// Puts the crosshair on `row` of the active panel, as the keys choose it.
    void showChosenRow(int row);
    void updateOverlays();
    std::array<PanelOuterSize, 3> panelSizes() const;

    ChartSession& m_session;
    std::array<ChartPanelWidget*, 3> m_panels;
    std::function<bool()> m_timeLinked;
    std::optional<std::array<double, 3>> m_lastMouse;  ///< panel, x, y of the last mouse move
    int m_activePanel = 0;                             ///< the panel the pointer was last over
    std::optional<DateTime> m_chosenDate;              ///< the bar chosen with the keys, by its stamp
};

}  // namespace zorvik
