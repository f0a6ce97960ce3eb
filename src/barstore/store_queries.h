#pragma once

namespace zorvik {

/// The bars of one series, newest first, at most ?3 of them (a negative
/// limit: every one); ?1 is the symbol, ?2 the period's key. Both tables are
/// searched by key: the series by its unique (symbol, period), the bars by
/// their primary key's range of the series.
inline constexpr const char* kNewestBarsQuery =
    "SELECT at, open, high, low, close, volume FROM bars WHERE series_id = "
    "(SELECT id FROM series WHERE symbol = ?1 AND period = ?2) ORDER BY at DESC LIMIT ?3";

/// The same bars dated up to and including ?4 (YYYYMMDDhhmmss, as bars.at),
/// found by the same key range, cut off at ?4.
inline constexpr const char* kBarsEndingQuery =
    "SELECT at, open, high, low, close, volume FROM bars WHERE series_id = "
    "(SELECT id FROM series WHERE symbol = ?1 AND period = ?2) AND at <= ?4 ORDER BY at DESC LIMIT ?3";

/// The same bars dated on or after ?4: the tail of the series from that date.
inline constexpr const char* kBarsFromQuery =
    "SELECT at, open, high, low, close, volume FROM bars WHERE series_id = "
    "(SELECT id FROM series WHERE symbol = ?1 AND period = ?2) AND at >= ?4 ORDER BY at DESC LIMIT ?3";

/// Every series that holds bars, with its listing: one row per series, the
/// bars themselves unread.
inline constexpr const char* kSeriesListQuery =
    "SELECT symbol, period, bar_count, oldest, newest, refreshed_at FROM series WHERE bar_count > 0";

/// The same rows computed from the bars, for a store written before the
/// listing existed and read where it cannot be upgraded.
inline constexpr const char* kSeriesListFromBarsQuery =
    "SELECT s.symbol, s.period, count(*), min(b.at), max(b.at), s.refreshed_at "
    "FROM series s JOIN bars b ON b.series_id = s.id GROUP BY s.id";

}  // namespace zorvik
