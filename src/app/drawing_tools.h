#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/shown_bars.h"
#include "drawings/drawing.h"
#include "drawings/drawing_history.h"
#include "drawings/plot_mapping.h"

namespace zorvik {

class BarStore;
class Surface;

/// How one panel showed its bars at its last draw, for the drawings on it.
struct DrawingPanel {
    PlotMapping mapping;
    DrawingFamily family = DrawingFamily::Adjusted;
    bool prices = true;                ///< a price panel; an indicator panel shows only the verticals
    const ShownBars* shown = nullptr;  ///< its bars, for the magnet
    double pixelTwips = 15;            ///< twips per device pixel
};

/// The drawings of the security on screen and what the mouse and keys do
/// with them: the tool chosen on 画线工具 and the stroke under way, the
/// selection, dragging a point or a whole drawing, Delete, undo and redo,
/// the context menu's changes. Every change goes to the bar store at once,
/// in its own transaction, and into the session's history.
class DrawingTools final : public QObject {
    Q_OBJECT
public:
    /// `store` gives the window's bar store (nothing without one);
    /// `askNote` asks for a note's text (nothing: the note is dropped).
    DrawingTools(std::function<BarStore*()> store, std::function<std::optional<std::string>()> askNote,
                 QObject* parent);

    /// Shows the drawings of `symbol`, read from the store again; a stroke
    /// under way and the selection end.
    void showSecurity(const std::string& symbol);
    /// Reads the drawings of the security on screen again (a merge may
    /// have moved them).
    void reload();
    const std::vector<Drawing>& drawings() const { return m_drawings; }

    /// The tool a press sets points with; nothing: a press selects.
    void setTool(std::optional<DrawingKind> tool);
    std::optional<DrawingKind> tool() const { return m_tool; }
    /// 磁吸: points snap to the open, high, low or close within 8 pixels.
    void setMagnet(bool on) { m_magnet = on; }

    /// Panel `panel` was drawn as `place` (nothing: it shows no bars).
    void setPanel(int panel, std::optional<DrawingPanel> place);
    /// Draws the drawings of panel `panel`'s family on its surface, with the
    /// stroke or drag under way and the selected drawing's handles.
    void paint(int panel, Surface& surface) const;

    /// A left press at `at` (panel twips): sets a point of the tool's
    /// drawing, or selects the drawing under it and starts dragging it.
    /// False when it is none of theirs (the chart may scroll).
    bool press(int panel, Point at);
    /// The pointer moved: true when the picture changed (a stroke's next
    /// point follows it, or a drag moves a drawing).
    bool move(int panel, Point at);
    /// The left button was let go: a drag ends and is stored. True when it was one.
    bool release();
    /// Esc: ends the stroke under way and drops the tool, else ends the
    /// selection. True when there was either.
    bool cancel();

    /// The drawing selected; nothing when none is.
    const Drawing* selected() const;
    /// Selects the drawing under `at` on panel `panel`, if any; true when one is.
    bool selectAt(int panel, Point at);
    /// Delete: removes the selected drawing. True when there was one.
    bool deleteSelected();
    /// 删除本股全部画线: removes every drawing of the security, as one change.
    bool deleteAll();
    /// Gives the selected drawing `style`.
    bool restyle(const DrawingStyle& style);
    bool undo();
    bool redo();

signals:
    /// The tool was dropped (a drawing finished, Esc): the tool bar unchecks it.
    void toolChanged();

private:
    struct Stroke {
        int panel = 0;
        DrawingFamily family = DrawingFamily::Adjusted;
        std::vector<DrawingPoint> points;
        std::optional<DrawingPoint> next;  ///< where the pointer is: the next point if pressed
    };
    struct Drag {
        int panel = 0;
        Drawing before;
        Drawing now;
        int handle = -1;  ///< the point dragged; -1: the whole drawing
        Point from;       ///< where the press was
    };

    /// The point under `at` on `panel`, snapped by the magnet when it is on.
    std::optional<DrawingPoint> pointAt(int panel, Point at) const;
    /// The drawings shown on `panel`, in drawing order, the drag under way in its place.
    std::vector<Drawing> shownOn(int panel) const;
    /// Stores `change`; on success records it (when `record`) and reads the drawings again.
    bool apply(DrawingChange change, bool record);
    void moveDrag(int panel, Point at);

    std::function<BarStore*()> m_store;
    std::function<std::optional<std::string>()> m_askNote;
    std::string m_symbol;
    std::vector<Drawing> m_drawings;
    std::array<std::optional<DrawingPanel>, 3> m_panels;
    std::optional<DrawingKind> m_tool;
    bool m_magnet = false;
    std::optional<Stroke> m_stroke;
    std::optional<Drag> m_drag;
    std::optional<std::int64_t> m_selected;
    DrawingHistory m_history;
};

}  // namespace zorvik
