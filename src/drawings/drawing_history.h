#pragma once

#include <optional>
#include <vector>

#include "drawings/drawing.h"

namespace zorvik {

/// One drawing as it was and as it became: nothing before for a drawing
/// added, nothing after for one removed.
struct DrawingEdit {
    std::optional<Drawing> before;
    std::optional<Drawing> after;
    bool operator==(const DrawingEdit&) const = default;
};

/// One step the user took (a stroke, a move, a delete, 删除本股全部画线), as the
/// edits it made to the store.
struct DrawingChange {
    std::vector<DrawingEdit> edits;
    bool operator==(const DrawingChange&) const = default;
};

/// The same edits the other way round: applied after `change`, they leave
/// what was there before it.
DrawingChange inverted(const DrawingChange& change);

/// Every change of the session, to be undone and redone in order. It only
/// remembers: whoever undoes applies the change it gets back.
class DrawingHistory {
public:
    /// Records a change just made; what was undone can no longer be redone.
    void record(DrawingChange change);

    /// The change that undoes the newest change not undone yet; nothing when
    /// every change is undone.
    std::optional<DrawingChange> undo();

    /// The change that makes again the change undone last; nothing when
    /// nothing is left to redo.
    std::optional<DrawingChange> redo();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_changes.size(); }

private:
    std::vector<DrawingChange> m_changes;
    std::size_t m_done = 0;  ///< changes made and not undone: the first m_done of m_changes
};

}  // namespace zorvik
