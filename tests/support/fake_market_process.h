#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zorvik {

/// Runs tests/fake_market/fake_market.py (the stand-in for both market
/// services and the directory host) on a free loopback port for the lifetime
/// of the object. Construction blocks until the server has reported its port
/// and throws std::runtime_error when it cannot be started. The destructor
/// stops the server and reaps it.
class FakeMarketProcess {
public:
    /// extraArgs are passed to the script after "--port 0", e.g.
    /// {"--young", "sh600000"} or {"--fault", "reset:sh600000:1"}.
    explicit FakeMarketProcess(const std::vector<std::string>& extraArgs = {});
    ~FakeMarketProcess();

    FakeMarketProcess(const FakeMarketProcess&) = delete;
    FakeMarketProcess& operator=(const FakeMarketProcess&) = delete;

    /// The port the server listens on.
    int port() const { return m_port; }

    /// "http://127.0.0.1:<port>", the value for ZORVIK_SINA_URL,
    /// ZORVIK_TENCENT_URL and ZORVIK_DIRECTORY_URL.
    std::string baseUrl() const;

    /// Adds a fault rule: the first `count` requests (every one when count is
    /// empty) whose path and query contain `match` get fault `kind`: "404",
    /// "delay<seconds>", "reset", "truncate", "garbage", "huge", "null" or
    /// "empty". Returns false when the server refused the rule.
    bool addFault(const std::string& kind, const std::string& match, std::optional<int> count = std::nullopt);

    /// Removes every fault rule. Returns false when the server did not confirm.
    bool clearFaults();

    /// How many requests have been faulted so far; nothing when the server
    /// did not answer. A test waits on it to know a faulted request arrived.
    std::optional<int> faultsTaken();

    /// Adds `count` (1..10000) new bars after the newest bar of symbol at
    /// period ("5m", "15m", "30m", "60m", "240m", "day", "week" or "month"),
    /// as the next session bars or trading days, weeks or months bring them.
    /// Returns false when the server refused the change.
    bool appendBars(const std::string& symbol, const std::string& period, int count);

    /// Multiplies every price of symbol at period served so far by `factor`
    /// (> 0), rounded to 3 decimals, as a dividend re-bases the history of a
    /// forward-adjusted series; bars appended later are not multiplied.
    /// Returns false when the server refused the change.
    bool rebaseBars(const std::string& symbol, const std::string& period, double factor);

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace zorvik
