#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/alert_notifier.h"
#include "barstore/bar_store.h"
#include "market/fetcher.h"
#include "market/settings.h"
#include "market/trading_clock.h"
#include "qt/qt_prompter.h"

namespace zorvik {

/// What the main window needs from outside; tests pass their own.
struct MainWindowDeps {
    Settings settings;
    Fetcher* network = nullptr;    ///< the market services
    Prompter* prompter = nullptr;  ///< message boxes
    /// Downloads a URL; a value only for a complete HTTP 200 reply.
    std::function<std::optional<std::string>(const std::string&)> download;
    /// The time now; empty: the system clock. Tests set the trading-session clock with it.
    std::function<UnixSeconds()> clock{};
    /// Limits of the bar store's connection (tests bound its size).
    BarStoreOptions storeOptions{};
    /// How often, in milliseconds, the window asks the clock whether an
    /// automatic refresh is due, and whether a bar has closed since the last
    /// background check of the trend alerts.
    int autoRefreshTickMs = 1000;
    /// Downloads a scan starts per second at most; nothing: the scan's own
    /// limit, polite to the real services (tests against the stand-in go faster).
    std::optional<double> scanDownloadsPerSecond{};
    /// Makes what shows fired alerts on the desktop; empty: the desktop's
    /// notification service on the session bus.
    std::function<std::unique_ptr<AlertNotifier>()> alertNotifier{};
};

}  // namespace zorvik
