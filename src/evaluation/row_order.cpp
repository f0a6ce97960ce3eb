#include "evaluation/row_order.h"

#include <utility>

namespace zorvik {

RowOrder AXPX(const EvaluationTable& table) {
    RowOrder order{};
    for (int i = 0; i < 10; ++i) order[i] = i;
    auto value = [&](int row) { return table[row].value.value_or(0.0); };
    // The exact exchange sort, not a stable sort: its order of equal values is
    // what users see and what the clipboard text carries.
    for (int i = 0; i < 9; ++i) {
        for (int j = i + 1; j < 10; ++j) {
            if (value(order[i]) < value(order[j])) std::swap(order[i], order[j]);
        }
    }
    return order;
}

}  // namespace zorvik
