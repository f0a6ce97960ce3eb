#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

using test::fields;
using test::lines;
using test::runCli;

// Rows of `zorvik-cli trend --period 30m --shown 175 --input sina_minute_sh000001_30.txt`, produced once by
//   tools/trend_reference/trend_reference.py tests/fixtures/sina_minute_sh000001_30.txt --shown 175 --rows
//   0,1,88,175
// which reads the reply with Python's json module and fits the least-squares polynomials with exact
// fractions, sharing nothing with the C++ code. Derived values are rounded to 9 decimals there.
//
// With 320 bars, row 0 is bar 144: the last bar without trend values (the fit needs 145 closes and starts
// above bar 144). Row 1 is bar 145, the first fitted one; row 88 lies in the middle; row 175 is the newest
// bar.
struct PinnedRow {
    std::size_t row;
    const char* date;
    double open, high, low, close;
    std::optional<double> secondaryTrend, mainTrend;
    double ma60;
    int runCount;
    double volume;
};
const PinnedRow kPinnedRows[] = {
    {0, "2026-11-12 10:00:00", 3327.643, 3333.09, 3298.476, 3304.342, std::nullopt, std::nullopt,
     3330.466533333, 1, 24231671},
    {1, "2026-11-12 10:30:00", 3302.113, 3325.396, 3299.423, 3325.165, 3317.841938088, 3277.453645592,
     3331.147066667, 2, 19560243},
    {88, "2026-11-27 10:00:00", 3338.104, 3342.3, 3335.645, 3341.019, 3317.071116759, 3275.817907889,
     3361.539516667, 7, 28938623},
    {175, "2026-12-11 15:00:00", 3278.275, 3300.271, 3267.526, 3300, 3211.900257167, 3268.760021853,
     3259.164166667, 0, 10191979},
};

// The double-precision fits of the program differ from the exact ones by a few 1e-9 on these prices, while
// the three derived columns of each pinned row lie several points apart, so two swapped columns cannot pass.
constexpr double kDerivedTolerance = 1e-6;

/// One CSV row addressed by the names of the header.
class NamedRow {
public:
    NamedRow(const std::vector<std::string>& header, const std::string& line) {
        const std::vector<std::string> cells = fields(line);
        EXPECT_EQ(cells.size(), header.size()) << line;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) m_cells[header[i]] = cells[i];
    }

    std::string text(const std::string& name) const {
        auto found = m_cells.find(name);
        return found == m_cells.end() ? "<no column " + name + ">" : found->second;
    }

    /// The cell as a number; nothing when it is empty or not a number.
    std::optional<double> number(const std::string& name) const {
        const std::string cell = text(name);
        char* end = nullptr;
        const double value = std::strtod(cell.c_str(), &end);
        if (cell.empty() || *end != '\0') return std::nullopt;
        return value;
    }

private:
    std::map<std::string, std::string> m_cells;
};

void expectNear(const NamedRow& row, const std::string& name, std::optional<double> expected) {
    SCOPED_TRACE(name + " = \"" + row.text(name) + "\"");
    if (!expected) {
        EXPECT_EQ(row.text(name), "");
        return;
    }
    const std::optional<double> actual = row.number(name);
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(*actual, *expected, kDerivedTolerance);
}

TEST(CliTrendReference, RowsMatchTheExactFitAtTheFirstMiddleAndNewestRow) {
    ProcessResult result = runCli({"trend", "--period", "30m", "--shown", "175", "--input",
                                   fixturePath("sina_minute_sh000001_30.txt")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> out = lines(result.out);
    ASSERT_EQ(out.size(), 177u);
    const std::vector<std::string> header = fields(out[0]);

    for (const PinnedRow& expected : kPinnedRows) {
        SCOPED_TRACE("row " + std::to_string(expected.row));
        const NamedRow row(header, out[expected.row + 1]);
        EXPECT_EQ(row.text("row"), std::to_string(expected.row));
        EXPECT_EQ(row.text("date"), expected.date);
        // Copied prices and volume print in their shortest form and read back exactly.
        EXPECT_EQ(row.number("open"), expected.open);
        EXPECT_EQ(row.number("high"), expected.high);
        EXPECT_EQ(row.number("low"), expected.low);
        EXPECT_EQ(row.number("close"), expected.close);
        EXPECT_EQ(row.number("volume"), expected.volume);
        expectNear(row, "secondary_trend", expected.secondaryTrend);
        expectNear(row, "main_trend", expected.mainTrend);
        expectNear(row, "ma60", expected.ma60);
        EXPECT_EQ(row.text("run_count"), std::to_string(expected.runCount));
    }
}

}  // namespace
}  // namespace zorvik
