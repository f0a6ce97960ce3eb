#include "scan_interrupt.h"

#include <signal.h>
#include <unistd.h>

namespace zorvik {
namespace {

std::atomic<bool> g_stop{false};
struct sigaction g_previous {};

constexpr char kStopping[] =
    "\nzorvik-cli: stopping after the downloads in progress; press Ctrl-C again to quit at once\n";

extern "C" void onInterrupt(int) {
    g_stop = true;
    // write() is safe in a signal handler; there is nothing to do if it fails.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kStopping, sizeof kStopping - 1);
}

}  // namespace

ScanInterrupt::ScanInterrupt() {
    g_stop = false;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first press, so a second one quits.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(SIGINT, &action, &g_previous);
}

ScanInterrupt::~ScanInterrupt() {
    ::sigaction(SIGINT, &g_previous, nullptr);
}

const std::atomic<bool>& ScanInterrupt::stopFlag() const {
    return g_stop;
}

}  // namespace zorvik
