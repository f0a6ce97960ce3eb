#pragma once

#include "exit_status.h"

namespace zorvik {

/// Checks every enabled alert of the store once: price alerts against
/// quotes downloaded now (stored, then observed), trend alerts against the
/// completed bars of the store, refreshed first when due as the scan does;
/// `offline`: against the stored quotes and bars alone. What fired is
/// written to the store with the alerts' new state, and printed: the
/// summary, then the details indented. AlertFired when anything fired,
/// else Done, or Failed when a download or the store failed.
ExitStatus runAlertCheck(bool offline);

}  // namespace zorvik
