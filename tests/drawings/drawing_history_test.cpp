/*
 * Tests the undo history of drawing edits by replaying changes on a map of drawings keyed by id.
 * Each change is a list of edits, each with an optional drawing before and after. Undo hands back
 * a change that, applied the same way, reverses the newest recorded one. Redo hands back the
 * change last undone.
 */
#include "drawings/drawing_history.h"

#include <gtest/gtest.h>

#include <map>

#include "drawing_fixtures.h"

namespace zorvik {
namespace {

// Each test drawing is a one-point level on 2 January 2025, so its id and price alone tell
// drawings apart.
Drawing numbered(std::int64_t id, double price) {
    Drawing drawing = drawingOf(DrawingKind::Level, {{at(2025, 1, 2), price, std::nullopt}});
    drawing.id = id;
    return drawing;
}

// The drawings a change leaves, as a store applying its edits would.
using Drawings = std::map<std::int64_t, Drawing>;
// Erasing the before drawing and then inserting the after one lets a single edit add (no before),
// delete (no after) or move (same id in both).
void apply(Drawings& drawings, const DrawingChange& change) {
    for (const DrawingEdit& edit : change.edits) {
        if (edit.before) drawings.erase(edit.before->id);
        if (edit.after) drawings[edit.after->id] = *edit.after;
    }
}

// Prices of the drawings left, by id.
std::map<std::int64_t, double> prices(const Drawings& drawings) {
    std::map<std::int64_t, double> out;
    // Only the first point is read, and every drawing made by numbered has exactly one.
    for (const auto& [id, drawing] : drawings) out[id] = drawing.points[0].price;
    return out;
}

enum class Step { Undo, Redo };

struct HistoryCase {
    const char* what;
    std::vector<Step> steps;  ///< after the three changes below
    std::map<std::int64_t, double> left;
    bool canUndo;
    bool canRedo;
};

// Three changes: add level 1 at 10, move it to 11, add level 2 at 12 and
// delete level 1 in one step (as 删除本股全部画线 would, in part).
TEST(DrawingHistory, UndoAndRedoSequences) {
    const std::vector<DrawingChange> made = {
        {{{std::nullopt, numbered(1, 10)}}},
        {{{numbered(1, 10), numbered(1, 11)}}},
        {{{std::nullopt, numbered(2, 12)}, {numbered(1, 11), std::nullopt}}},
    };
    const std::vector<HistoryCase> cases = {
        {"nothing undone", {}, {{2, 12}}, true, false},
        {"the delete undone", {Step::Undo}, {{1, 11}}, true, true},
        {"the move undone too", {Step::Undo, Step::Undo}, {{1, 10}}, true, true},
        {"everything undone", {Step::Undo, Step::Undo, Step::Undo}, {}, false, true},
        {"one undo more does nothing", {Step::Undo, Step::Undo, Step::Undo, Step::Undo}, {}, false, true},
        {"undone and redone", {Step::Undo, Step::Undo, Step::Redo, Step::Redo}, {{2, 12}}, true, false},
        {"a redo with nothing undone does nothing", {Step::Redo}, {{2, 12}}, true, false},
        {"all undone, one redone", {Step::Undo, Step::Undo, Step::Undo, Step::Redo}, {{1, 10}}, true, true},
    };
    // Each case starts from a fresh history and map, so no case sees what an earlier one left.
    for (const HistoryCase& c : cases) {
        DrawingHistory history;
        Drawings drawings;
        for (const DrawingChange& change : made) {
            apply(drawings, change);
            history.record(change);
        }
        for (Step step : c.steps) {
            // An undo or redo with nothing to give returns nothing, and nothing is applied; the
            // one-more-undo and early-redo cases rely on this.
            const auto change = step == Step::Undo ? history.undo() : history.redo();
            if (change) apply(drawings, *change);
        }
        EXPECT_EQ(prices(drawings), c.left) << c.what;
        EXPECT_EQ(history.canUndo(), c.canUndo) << c.what;
        EXPECT_EQ(history.canRedo(), c.canRedo) << c.what;
    }
}

TEST(DrawingHistory, ANewChangeAfterAnUndoDropsWhatCouldBeRedone) {
    DrawingHistory history;
    history.record({{{std::nullopt, numbered(1, 10)}}});
    history.record({{{numbered(1, 10), numbered(1, 11)}}});
    ASSERT_TRUE(history.undo());
    // Recording after the undo drops the undone move, leaving the add and this delete to undo.
    history.record({{{numbered(1, 10), std::nullopt}}});
    EXPECT_FALSE(history.canRedo());
    // Undo returns the reverse of each recorded change, newest first: the delete comes back as an
    // add, the add as a delete.
    EXPECT_EQ(history.undo(), (DrawingChange{{{std::nullopt, numbered(1, 10)}}}));
    EXPECT_EQ(history.undo(), (DrawingChange{{{numbered(1, 10), std::nullopt}}}));
    EXPECT_EQ(history.undo(), std::nullopt);
    // An empty change is no step.
    history.record({});
    // The redo side still holds the add undone last, so the empty record did not clear it.
    EXPECT_EQ(history.redo(), (DrawingChange{{{std::nullopt, numbered(1, 10)}}}));
}

}  // namespace
}  // namespace zorvik
