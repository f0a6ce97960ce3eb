#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "watchlist/watch_record.h"

namespace zorvik {

/// Records of one watchlist line (UTF-8): each record is closed by "|" and
/// holds Code, Name and Symbol separated by ",". The piece after the last "|"
/// is dropped, so a record without its closing "|" is lost; further fields
/// are ignored and missing ones stay empty.
std::vector<WatchRecord> parseWatchlistLine(std::string_view utf8);

/// The line of records in order, each as Code,Name,Symbol|, without a line
/// break (UTF-8).
std::string formatWatchlistLine(std::span<const WatchRecord> records);

/// The field with "," and "|" replaced by "，" and "｜" and CR or LF by a
/// blank, so it survives a save and a load unchanged.
std::string storableWatchField(std::string_view utf8);

}  // namespace zorvik
