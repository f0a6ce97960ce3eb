#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "barstore/bar_store.h"
#include "feed/feed_status.h"
#include "market/fetcher.h"
#include "market/trading_clock.h"

namespace zorvik {

/// "已更新 15:00:05" when `at` falls on the China day of `now`, else
/// "已更新 12-12 15:00": when the bars on screen were last refreshed, in China
/// Standard Time (the market's and the bars' own time), whatever the
/// machine's time zone.
QString refreshedText(UnixSeconds at, UnixSeconds now);

/// "离线：显示 12-12 15:00 的数据（超时）": the chart comes from the store as of
/// `asOf` (China Standard Time); without stored bars "离线：没有保存的数据（…）".
QString offlineText(std::optional<UnixSeconds> asOf, FetchFailure failure);

/// The reason of a failed refresh in a few words.
QString failureWords(FetchFailure failure);

/// A panel's notice at its oldest bar: "正在载入更早的K线…" while a page of
/// older bars is on its way; after a failed page "更早的K线载入失败（超时），
/// 稍后重试" until it is asked again; else nothing.
QString olderPagesText(bool paging, std::optional<FetchFailure> failure);

/// The status line's words for the view on screen, in order: "正在更新…", the
/// offline text or the refreshed text; then "无法写入本地数据" when the chart
/// shows a reply the store could not take (which is never called refreshed).
QStringList feedStatusParts(const FeedStatus& status, UnixSeconds now);

/// What became of the bar store at start (or when it was found damaged
/// later), when anything but opening it went on; empty when it opened or
/// was created.
QString storeOpeningText(const StoreOpening& opening);

/// Whether the text of an opening is said for the whole run (no store, or one
/// that is only read) rather than once.
bool storeTextLasts(const StoreOpening& opening);

/// "本地数据中 sh600519 的 day 数据有误，已删除，将重新下载": a stored series
/// held a row that is not sound.
QString droppedSeriesText(const DroppedSeries& dropped);

}  // namespace zorvik
