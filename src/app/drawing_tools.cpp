/*
 * Keeps the drawings of one symbol as last read from the bar store, and per panel the mapping set
 * by setPanel, which paint, press and move rely on. A press with a tool chosen adds a point to the
 * stroke and, once the kind's point count is reached, stores the finished drawing. Without a tool,
 * a press hit-tests the shown drawings to select one and start a drag; move updates the drag or
 * the stroke's preview, and release stores the drag. Every stored change goes through apply, which
 * writes to the store, records it in history unless it is an undo or redo, and reads the drawings
 * again. The selection is held by id so that it lasts across those reads.
 */
#include "app/drawing_tools.h"

#include <algorithm>

#include "barstore/bar_store.h"
#include "chart/bar_reading.h"
#include "drawings/drawing_drawer.h"
#include "drawings/drawing_kind.h"
#include "drawings/drawing_shape.h"
#include "drawings/hit_test.h"
#include "drawings/magnet.h"

namespace zorvik {
namespace {

// How near a line or point the pointer must be to take it, and how near a
// price for the magnet, in device pixels.
constexpr double kHitPixels = 4;
// Pointer positions arrive in twips, so both limits are multiplied by the panel's pixelTwips: at
// the default 15, the magnet reaches 120 twips.
constexpr double kMagnetPixels = 8;

}  // namespace

DrawingTools::DrawingTools(std::function<BarStore*()> store,
                           std::function<std::optional<std::string>()> askNote, QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_askNote(std::move(askNote)) {}

// The same symbol returns early, so repeated calls keep the stroke and the selection.
void DrawingTools::showSecurity(const std::string& symbol) {
    if (symbol == m_symbol) return;
    m_symbol = symbol;
    m_stroke.reset();
    m_drag.reset();
    m_selected.reset();
    reload();
}

void DrawingTools::reload() {
    BarStore* store = m_store();
    std::optional<std::vector<Drawing>> read;
    if (store) read = store->drawings(m_symbol);
    m_drawings = read ? std::move(*read) : std::vector<Drawing>{};
    // A missing store or a failed read leaves no drawings; the selection ends only when its id is
    // no longer among them.
    if (m_selected && !selected()) m_selected.reset();
}

void DrawingTools::setTool(std::optional<DrawingKind> tool) {
    m_tool = tool;
    m_stroke.reset();
}

void DrawingTools::setPanel(int panel, std::optional<DrawingPanel> place) {
    // `panel` must be 0, 1 or 2, the size of m_panels; the same holds in every method that indexes
    // it.
    m_panels[static_cast<std::size_t>(panel)] = std::move(place);
}

std::vector<Drawing> DrawingTools::shownOn(int panel) const {
    const auto& place = m_panels[static_cast<std::size_t>(panel)];
    std::vector<Drawing> shown;
    if (!place) return shown;
    for (const Drawing& drawing : m_drawings) {
        if (drawing.family != place->family) continue;
        // The drawing being dragged is replaced by its moved copy, matched by id.
        shown.push_back(m_drag && m_drag->now.id == drawing.id ? m_drag->now : drawing);
    }
    if (m_stroke && m_stroke->family == place->family && m_tool) {
        Drawing stroke;
        stroke.kind = *m_tool;
        stroke.family = m_stroke->family;
        stroke.points = m_stroke->points;
        if (m_stroke->next) stroke.points.push_back(*m_stroke->next);
        // Until it has all its points, a stroke shows as far as it goes: a segment.
        if (static_cast<int>(stroke.points.size()) < pointCount(stroke.kind) && stroke.points.size() == 2)
            stroke.kind = DrawingKind::Segment;
        // A stroke with only its first point and no pointer position yet shows nothing.
        if (static_cast<int>(stroke.points.size()) == pointCount(stroke.kind)) shown.push_back(stroke);
    }
    return shown;
}

void DrawingTools::paint(int panel, Surface& surface) const {
    const auto& place = m_panels[static_cast<std::size_t>(panel)];
    if (!place) return;
    drawDrawings(surface, shownOn(panel), place->mapping, m_selected, !place->prices);
}

std::optional<DrawingPoint> DrawingTools::pointAt(int panel, Point at) const {
    const auto& place = m_panels[static_cast<std::size_t>(panel)];
    // An indicator panel has no prices, so it gives no points.
    if (!place || !place->prices) return std::nullopt;
    // The magnet snaps only when a bar lies under x and one of its prices is within reach;
    // otherwise the plain mapped point is used.
    if (m_magnet && place->shown) {
        if (const auto row =
                barUnderX(at.x, place->shown->barStep, static_cast<int>(place->shown->table.rows.size())))
            if (const auto snapped =
                    magnetPoint(place->shown->table.rows[static_cast<std::size_t>(*row)], at.y,
                                place->mapping.scale, kMagnetPixels * place->pixelTwips))
                return snapped;
    }
    return place->mapping.pointAt(at);
}

bool DrawingTools::press(int panel, Point at) {
    if (m_tool) {
        const auto point = pointAt(panel, at);
        // Still true: while a tool is chosen, a press never scrolls the chart.
        if (!point) return true;
        const DrawingFamily family = m_panels[static_cast<std::size_t>(panel)]->family;
        // A press on another panel starts a new stroke there, dropping the points set on the first
        // panel.
        if (!m_stroke || m_stroke->panel != panel) m_stroke = Stroke{panel, family, {}, std::nullopt};
        m_stroke->points.push_back(*point);
        m_stroke->next.reset();
        if (static_cast<int>(m_stroke->points.size()) < pointCount(*m_tool)) return true;
        Drawing drawing;
        drawing.symbol = m_symbol;
        drawing.family = family;
        drawing.kind = *m_tool;
        drawing.points = std::move(m_stroke->points);
        m_stroke.reset();
        m_tool.reset();
        emit toolChanged();
        if (drawing.kind == DrawingKind::Text) {
            const std::optional<std::string> note = m_askNote();
            // A note with no text is dropped; the stroke and the tool have already ended.
            if (!note || note->empty()) return true;
            drawing.text = *note;
        }
        DrawingChange change{{{std::nullopt, drawing}}};
        if (apply(change, true))
            m_selected = m_drawings.empty() ? std::nullopt : std::optional(m_drawings.back().id);
        return true;
    }
    const auto& place = m_panels[static_cast<std::size_t>(panel)];
    if (!place) return false;
    const std::vector<Drawing> shown = shownOn(panel);
    std::vector<DrawingShape> shapes;
    for (const Drawing& drawing : shown)
        shapes.push_back(!place->prices && drawing.kind != DrawingKind::Vertical
                             ? DrawingShape{}
                             : drawingShape(drawing, place->mapping));
    const auto hit = hitDrawings(shapes, at, kHitPixels * place->pixelTwips);
    if (!hit) {
        // The press goes on to scroll the chart; the selection ends.
        m_selected.reset();
        return false;
    }
    const Drawing& drawing = shown[hit->drawing];
    m_selected = drawing.id;
    // An indicator panel has no prices to move a point to: a vertical is moved on a price panel.
    if (!drawing.style.locked && place->prices) m_drag = Drag{panel, drawing, drawing, hit->handle, at};
    return true;
}

void DrawingTools::moveDrag(int panel, Point at) {
    const auto& place = m_panels[static_cast<std::size_t>(panel)];
    if (!place) return;
    // Only move() calls this, and only while a drag exists.
    Drag& drag = *m_drag;
    // A handle moves just that point to the pointer, with the magnet.
    if (drag.handle >= 0) {
        if (const auto point = pointAt(panel, at))
            drag.now.points[static_cast<std::size_t>(drag.handle)] = *point;
        return;
    }
    const PlotMapping& mapping = place->mapping;
    const auto fromPrice = mapping.priceAtY(drag.from.y);
    const auto toPrice = mapping.priceAtY(at.y);
    // With no price at either y or no positive bar step, the drag stays where it was.
    if (!fromPrice || !toPrice || !(mapping.barStep > 0)) return;
    // Offsets are always taken from the press and the points before the drag, so moves do not add
    // up. With a barStep of 60 twips, a pointer 150 to the right gives 2.5 rows, and each point's
    // time becomes timeAt(row + 2.5).
    const double rows = (at.x - drag.from.x) / mapping.barStep;
    for (std::size_t i = 0; i < drag.before.points.size(); ++i) {
        const DrawingPoint& was = drag.before.points[i];
        const auto row = mapping.axis.rowOf(was.time);
        const auto time = row ? mapping.axis.timeAt(*row + rows) : std::nullopt;
        if (!time) return;
        drag.now.points[i] = {*time, was.price + (*toPrice - *fromPrice), was.basis};
    }
}

bool DrawingTools::move(int panel, Point at) {
    if (m_drag && m_drag->panel == panel) {
        moveDrag(panel, at);
        return true;
    }
    if (m_stroke && m_stroke->panel == panel && !m_stroke->points.empty()) {
        // This may be nothing off a price panel, and then no preview point shows.
        m_stroke->next = pointAt(panel, at);
        return true;
    }
    return false;
}

bool DrawingTools::release() {
    if (!m_drag) return false;
    Drag drag = std::move(*m_drag);
    m_drag.reset();
    // A press and release without movement stores nothing and adds no history entry.
    if (drag.now.points != drag.before.points) apply({{{drag.before, drag.now}}}, true);
    return true;
}

bool DrawingTools::cancel() {
    // Esc ends the stroke or tool first; only a later Esc ends the selection.
    if (m_stroke || m_tool) {
        m_stroke.reset();
        m_tool.reset();
        emit toolChanged();
        return true;
    }
    if (m_selected) {
        m_selected.reset();
        return true;
    }
    return false;
}

const Drawing* DrawingTools::selected() const {
    if (!m_selected) return nullptr;
    const auto found = std::find_if(m_drawings.begin(), m_drawings.end(),
                                    [&](const Drawing& d) { return d.id == *m_selected; });
    return found == m_drawings.end() ? nullptr : &*found;
}

bool DrawingTools::selectAt(int panel, Point at) {
    const bool wasTool = m_tool.has_value();
    m_tool.reset();
    const bool hit = press(panel, at);
    // The drag that press may have started is dropped, so selecting never moves a drawing.
    m_drag.reset();
    if (wasTool) emit toolChanged();
    return hit && selected();
}

bool DrawingTools::deleteSelected() {
    const Drawing* drawing = selected();
    if (!drawing) return false;
    // Copied because apply reads the drawings again, which replaces the vector the pointer refers
    // to.
    const Drawing gone = *drawing;
    m_selected.reset();
    return apply({{{gone, std::nullopt}}}, true);
}

bool DrawingTools::deleteAll() {
    DrawingChange change;
    // One change holds every removal, so a single undo brings all of them back.
    for (const Drawing& drawing : m_drawings) change.edits.push_back({drawing, std::nullopt});
    if (change.edits.empty()) return false;
    m_selected.reset();
    return apply(std::move(change), true);
}

bool DrawingTools::restyle(const DrawingStyle& style) {
    const Drawing* drawing = selected();
    if (!drawing || drawing->style == style) return false;
    Drawing restyled = *drawing;
    restyled.style = style;
    return apply({{{*drawing, restyled}}}, true);
}

bool DrawingTools::undo() {
    // No stroke or drag that was built on the drawings from before the undo is kept.
    m_stroke.reset();
    m_drag.reset();
    const auto change = m_history.undo();
    // Not recorded again, so replaying a change does not add to the history; the selection lasts
    // unless its drawing is gone.
    return change && apply(*change, false);
}

bool DrawingTools::redo() {
    m_stroke.reset();
    m_drag.reset();
    const auto change = m_history.redo();
    return change && apply(*change, false);
}

bool DrawingTools::apply(DrawingChange change, bool record) {
    BarStore* store = m_store();
    // When the store is missing or fails, both the history and the drawings stay unchanged.
    if (!store || !store->applyDrawings(change)) return false;
    if (record) m_history.record(std::move(change));
    reload();
    return true;
}

}  // namespace zorvik
