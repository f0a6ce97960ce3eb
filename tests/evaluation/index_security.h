#pragma once

#include "market/current_security.h"

namespace zorvik {

/// The security the evaluation tests caption and copy.
inline const CurrentSecurity kIndex{"000001", "sh000001", "上证指数"};

}  // namespace zorvik
