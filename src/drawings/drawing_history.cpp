#include "drawings/drawing_history.h"

namespace zorvik {

DrawingChange inverted(const DrawingChange& change) {
    DrawingChange back;
    // Undone in the reverse order, so an edit made on top of another comes off first.
    for (auto edit = change.edits.rbegin(); edit != change.edits.rend(); ++edit)
        back.edits.push_back({edit->after, edit->before});
    return back;
}

void DrawingHistory::record(DrawingChange change) {
    if (change.edits.empty()) return;
    m_changes.resize(m_done);
    m_changes.push_back(std::move(change));
    m_done = m_changes.size();
}

std::optional<DrawingChange> DrawingHistory::undo() {
    if (m_done == 0) return std::nullopt;
    --m_done;
    return inverted(m_changes[m_done]);
}

std::optional<DrawingChange> DrawingHistory::redo() {
    if (m_done == m_changes.size()) return std::nullopt;
    return m_changes[m_done++];
}

}  // namespace zorvik
