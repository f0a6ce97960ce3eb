#pragma once

#include <string>

#include "barstore/bar_period.h"

namespace zorvik {

/// One stored series: a symbol ("sh600000") at one bar period.
struct SeriesKey {
    std::string symbol;
    BarPeriod period = BarPeriod::Day;
    auto operator<=>(const SeriesKey&) const = default;
};

}  // namespace zorvik
