#pragma once

#include "watchlist/watch_record.h"

namespace zorvik {

/// The two index records most watchlist tests start from.
inline const WatchRecord kShIndex{"000001", "上证指数", "sh000001"};
inline const WatchRecord kSzIndex{"399001", "深证成指", "sz399001"};

}  // namespace zorvik
