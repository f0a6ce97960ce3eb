#pragma once

#include <QString>
#include <optional>

#include "barstore/bar_store.h"
#include "market/fetcher.h"
#include "market/trading_clock.h"

namespace zorvik {

/// "已更新 15:00:05": the local time of the last successful refresh.
QString refreshedText(UnixSeconds at);

/// "离线：显示 12-12 15:00 的数据（超时）": the chart comes from the store as of
/// `asOf` (local time); without stored bars "离线：没有保存的数据（…）".
QString offlineText(std::optional<UnixSeconds> asOf, FetchFailure failure);

/// The reason of a failed refresh in a few words.
QString failureWords(FetchFailure failure);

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
