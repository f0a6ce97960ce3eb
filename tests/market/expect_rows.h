#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/bar_table.h"

namespace zorvik {

/// Compares a bar table with expected rows; Row has date, open, high, low,
/// close and volume members comparable with the table's cells.
template <class Row>
void expectBarRows(const BarTable& table, const std::vector<Row>& expected, const std::string& label) {
    ASSERT_EQ(table.rows.size(), expected.size()) << label;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Bar& bar = table.rows[i];
        const Row& row = expected[i];
        EXPECT_EQ(bar.date, row.date) << label << " row " << i;
        EXPECT_EQ(bar.open, row.open) << label << " row " << i;
        EXPECT_EQ(bar.high, row.high) << label << " row " << i;
        EXPECT_EQ(bar.low, row.low) << label << " row " << i;
        EXPECT_EQ(bar.close, row.close) << label << " row " << i;
        EXPECT_EQ(bar.volume, row.volume) << label << " row " << i;
    }
}

}  // namespace zorvik
