#include "app/chart_area.h"

#include "app/chart_panel_widget.h"
#include "chart/bar_reading.h"
#include "chart/bar_slots.h"

namespace zorvik {

ChartArea::ChartArea(ChartSession& session, const std::array<ChartPanelWidget*, 3>& panels,
                     std::function<bool()> timeLinked, QObject* parent)
    : QObject(parent), m_session(session), m_panels(panels), m_timeLinked(std::move(timeLinked)) {
    for (ChartPanelWidget* panel : m_panels) {
        connect(panel, &ChartPanelWidget::mouseMovedTo, this, &ChartArea::onMouseMoved);
        connect(panel, &ChartPanelWidget::chartKeyPressed, this, &ChartArea::onChartKey);
        connect(panel, &ChartPanelWidget::pointerLeft, this, &ChartArea::onPointerLeft);
    }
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
    for (ChartPanelWidget* p : m_panels) p->update();
}

void ChartArea::onMouseMoved(int panel, double x, double y) {
    m_lastMouse = std::array<double, 3>{double(panel), x, y};
    m_activePanel = panel;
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

void ChartArea::onChartKey(int key) {
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        emit watchlistPaged(key == Qt::Key_PageDown ? 1 : -1);
        return;
    }
    if (key == Qt::Key_Escape) {
        m_lastMouse.reset();
        m_chosenDate.reset();
        hideReadouts(m_session.results);
        updateOverlays();
        return;
    }
    const auto& shown = m_session.shown[static_cast<std::size_t>(m_activePanel)];
    if (!shown) return;
    // From the chosen bar, else from the bar under the pointer.
    std::optional<int> from;
    if (m_chosenDate) {
        from = rowStamped(shown->table, *m_chosenDate);
    } else if (m_lastMouse && int((*m_lastMouse)[0]) == m_activePanel) {
        from = rowUnderX(m_session.shown, m_activePanel, (*m_lastMouse)[1]);
    }
    const BarKey barKey = key == Qt::Key_Left    ? BarKey::Left
                          : key == Qt::Key_Right ? BarKey::Right
                          : key == Qt::Key_Home  ? BarKey::Home
                                                 : BarKey::End;
    if (std::optional<int> row = stepped(from, barKey, shown->rows)) showChosenRow(*row);
}

void ChartArea::showChosenRow(int row) {
    const std::optional<KeyedHair> hair = hairAtRow(m_session.results, m_session.shown, m_activePanel, row);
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
