#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "market/bar_table.h"
#include "market/trading_clock.h"
#include "scan/scan_periods.h"

namespace zorvik {

class BarStore;
class Fetcher;
class RateLimiter;

/// Where downloads go and what paces them.
struct ScanDownloads {
    Fetcher& fetcher;
    std::string sinaUrl;     ///< scheme and host of the minute-bar service
    std::string tencentUrl;  ///< scheme and host of the day-bar service
    RateLimiter& limiter;    ///< shared by every thread of the scan
    /// Download every period, due or not: the caller's own schedule (the
    /// window's automatic refresh) has decided that it is time.
    bool refreshAll = false;
    /// When a download fails, evaluate the stored bars and mark them offline
    /// (the window keeps its rows); otherwise the period fails, so stale bars
    /// are never taken for current ones (the command line).
    bool storedWhenOffline = false;
    /// Setting it cuts the downloads under way within a fraction of a second,
    /// storing nothing (the window passes its stop flag, so that closing
    /// never waits for a host); without it a stopped scan lets them finish
    /// (the command line's first Ctrl-C).
    const std::atomic<bool>* cancel = nullptr;
};

/// Why a period has no bars, or why its stored bars were not refreshed.
enum class LoadFault {
    None,
    NoConnection,     ///< the service could not be reached
    TimedOut,         ///< no complete reply in time
    BadReply,         ///< a reply without sound bars
    NothingStored,    ///< offline, and no bars are stored
    StoreUnreadable,  ///< the store could not be read
};

/// The bars of one period, or why there are none.
struct PeriodLoad {
    enum class Status {
        Loaded,   ///< bars holds the newest stored bars (maybe none)
        Failed,   ///< failure says why
        Stopped,  ///< the scan was stopped before a download it needed, or cut it
    };
    Status status = Status::Failed;
    BarTable bars;
    std::string failure;
    /// Why it failed; with Loaded, why a due refresh failed and the stored
    /// bars stand in (offline).
    LoadFault fault = LoadFault::None;
    /// When the stored bars in `bars` were last refreshed (seconds since
    /// 1970 UTC); empty when they were downloaded by this load.
    std::optional<UnixSeconds> storedAsOf;
    /// A sound reply the store could not take (a full disk): its bars are
    /// evaluated, but the next run downloads them again.
    bool notStored = false;
};

/// The bars a scan evaluates: the newest 320 bars of a period from the store,
/// refreshed first through a download when refreshDue says the stored ones
/// are older than the market (always, with ScanDownloads::refreshAll). A sound reply is merged into the
/// store, so whatever was downloaded is kept however the scan ends. One object per thread: it uses the store
/// connection it is given.
class ScanBarSource {
public:
    /// Seconds since 1970 UTC; the scan passes the system clock, tests their own.
    using Clock = std::function<UnixSeconds()>;

    /// Without downloads the store alone is read (offline). `stop` is the
    /// scan's stop flag; no download starts once it is set.
    ScanBarSource(BarStore& store, std::optional<ScanDownloads> downloads, Clock clock,
                  const std::atomic<bool>& stop);

    /// A source for a data folder without a store, read offline: every
    /// period fails with nothing stored, and no store file is created.
    static ScanBarSource withoutStore(const std::atomic<bool>& stop);

    /// The bars of `symbol` in `period`. Failed when the stored bars are due
    /// for a refresh and the download fails or brings no sound reply (stale
    /// bars are not evaluated as current ones), when the store cannot be read,
    /// and when nothing is stored.
    PeriodLoad load(const std::string& symbol, const ScanPeriod& period);

private:
    explicit ScanBarSource(const std::atomic<bool>& stop);

    // Downloads and merges; the reply itself when it is sound but the store
    // could not take it, nothing after a merge.
    PeriodLoad refresh(const std::string& symbol, const ScanPeriod& period);

    BarStore* m_store;  // null: there is no store, nothing is stored
    std::optional<ScanDownloads> m_downloads;
    Clock m_clock;
    const std::atomic<bool>& m_stop;
};

}  // namespace zorvik
