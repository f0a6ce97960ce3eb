#pragma once

#include <array>

#include "chart/chart_results.h"

namespace zorvik {

/// Display order of the evaluation list: position i holds the EvaluationTable
/// row (0..9) shown on line i.
using RowOrder = std::array<int, 10>;

/// Ranks the table's rows from the highest value to the lowest by an exchange
/// sort; an empty value counts as 0. Rows of equal value are never exchanged
/// with each other, but earlier exchanges may reorder them (values 1, 1, 2 in
/// rows a, b, c list as c, b, a).
RowOrder AXPX(const EvaluationTable& table);

}  // namespace zorvik
