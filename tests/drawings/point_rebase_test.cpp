/*
 * Checks rebasedPoint. It scales a drawing point's price by its day's new close over the close
 * kept as its basis, then stores that close as the new basis. With no close, or a close of 0, the
 * point is kept as it is. With no basis, or with no move asked for, only the basis is set.
 */
#include "drawings/point_rebase.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"

namespace zorvik {
namespace {

struct RebaseCase {
    const char* what;
    DrawingPoint point;
    std::optional<double> close;
    bool move;
    double price;
    std::optional<double> basis;
};

TEST(PointRebase, MovesByTheRatioOfTheNewCloseToTheBasis) {
    const DateTime day = at(2025, 1, 10);
    const std::vector<RebaseCase> cases = {
        {"a dividend lowered the close from 10 to 9.5", {day, 11, 10.0}, 9.5, true, 10.45, 9.5},
        {"a 2-for-1 split halved it", {day, 11, 10.0}, 5.0, true, 5.5, 5.0},
        {"the close is unchanged", {day, 11, 10.0}, 10.0, true, 11, 10.0},
        {"no day bar of its date yet", {day, 11, 10.0}, std::nullopt, true, 11, 10.0},
        {"its day bar stored at last: the basis is taken", {day, 11, std::nullopt}, 9.5, true, 11, 9.5},
        {"a bar changed without a re-basing", {day, 11, 10.0}, 10.2, false, 11, 10.2},
        {"a close of 0 gives no ratio", {day, 11, 10.0}, 0.0, true, 11, 10.0},
    };
    for (const RebaseCase& c : cases) {
        // Worked: basis 10, close 9.5 and price 11 give 11 × 9.5 / 10 = 10.45, and the basis
        // becomes 9.5.
        const DrawingPoint rebased = rebasedPoint(c.point, c.close, c.move);
        EXPECT_NEAR(rebased.price, c.price, 1e-12) << c.what;
        EXPECT_EQ(rebased.basis, c.basis) << c.what;
        EXPECT_EQ(rebased.time, day) << c.what;
    }
}

}  // namespace
}  // namespace zorvik
