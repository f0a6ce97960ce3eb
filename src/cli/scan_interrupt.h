#pragma once

#include <atomic>

namespace zorvik {

/// Turns Ctrl-C into a stop request while the object lives: the first SIGINT
/// sets the flag and says on standard error that the scan is stopping; the
/// next one ends the program at once, as SIGINT normally does. The previous
/// handling of SIGINT comes back when the object goes. One at a time.
class ScanInterrupt {
public:
    ScanInterrupt();
    ~ScanInterrupt();
    ScanInterrupt(const ScanInterrupt&) = delete;
    ScanInterrupt& operator=(const ScanInterrupt&) = delete;

    /// Set once Ctrl-C was pressed.
    const std::atomic<bool>& stopFlag() const;
};

}  // namespace zorvik
