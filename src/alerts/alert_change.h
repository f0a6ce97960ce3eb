#pragma once

#include <cstdint>
#include <vector>

#include "alerts/alert.h"
#include "alerts/alert_event.h"

namespace zorvik {

/// What one write to the store holds, in one transaction: an alert's new
/// state and the events it fired land together or not at all, so a kill at
/// any moment loses no alert and never lets an event fire twice.
struct AlertChange {
    /// New alerts (id 0): the store gives each an id, written back here.
    std::vector<Alert> added;
    /// Alerts the user changed: every column is written.
    std::vector<Alert> edited;
    /// Alerts whose observations changed: only their state (armed, last
    /// observation, last fired) is written, so a level another copy of the
    /// program changed meanwhile is kept.
    std::vector<Alert> observed;
    std::vector<std::int64_t> removed;
    /// Fired events (id 0): the store gives each an id, written back here.
    std::vector<AlertEvent> events;

    bool empty() const {
        return added.empty() && edited.empty() && observed.empty() && removed.empty() && events.empty();
    }
};

}  // namespace zorvik
