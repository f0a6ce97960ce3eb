#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/current_security.h"
#include "watchlist/watch_record.h"

namespace zorvik {

/// Outcome of ADMY; AlreadyPresent is when the GUI says "已经加入!".
enum class AddResult { Added, AlreadyPresent };

/// The user's watchlist: records in order, index 0 the oldest, the newest at
/// the highest index. It never holds fewer than one record.
class Watchlist {
public:
    /// The record a missing, empty or unusable my.txt gives: 000001 上证指数 sh000001.
    static WatchRecord defaultRecord();

    /// A list holding only the default record.
    Watchlist();
    /// The given records; no records give the default record.
    explicit Watchlist(std::vector<WatchRecord> records);

    const std::vector<WatchRecord>& records() const { return m_records; }
    std::size_t size() const { return m_records.size(); }

    /// Loads the first line of the GBK file at path. A missing, unreadable or
    /// empty file, and a non-empty first line without any "|" (which holds no
    /// record), give the default record alone.
    void MYGU(const std::filesystem::path& path);

    /// Writes the records as one GBK line ended by CR LF through a temporary
    /// file renamed over path, so a failed write leaves the old file intact.
    /// Returns the reason of a failure, nothing on success.
    std::optional<std::string> SAVE(const std::filesystem::path& path) const;

    /// Appends security as the newest record unless a record with its Symbol
    /// is present. "," and "|" in its fields become "，" and "｜" first.
    AddResult ADMY(const CurrentSecurity& security);

    /// Removes the oldest record with this Symbol unless it is the only
    /// record. Returns whether a record was removed.
    bool deleteRecord(std::string_view symbol);

    /// Moves the oldest record with the Symbol of clicked to the newest place,
    /// storing clicked there. Returns whether the order changed (not when the
    /// Symbol is absent or its record is already the newest).
    bool UPMY(const WatchRecord& clicked);

private:
    std::vector<WatchRecord> m_records;
};

}  // namespace zorvik
