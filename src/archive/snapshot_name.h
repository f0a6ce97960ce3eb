#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "market/bar_table.h"
#include "market/current_security.h"
#include "market/date_time.h"

namespace zorvik {

/// `part` with every character that Linux or Windows refuses in a file name
/// ('/', '\\', ':', '*', '?', '"', '<', '>', '|' and control characters)
/// replaced by '-'. Blanks and '_' stay.
std::string fileNameSafe(std::string_view part);

/// Name of a chart snapshot: Name_Code_PeriodLabel_DateKey_.png, each part
/// made file-name safe ("上证指数_000001_日线_2025-3-7_.png"). Without a
/// newest bar (no bar loaded at all) the whole name is "_.png".
std::string snapshotFileName(const CurrentSecurity& security, std::string_view periodLabel,
                             std::optional<DateTime> newestBarDate);

/// The same for the bars on hand: the date is that of the newest bar (the last
/// row); no rows gives "_.png", a newest bar without a date an empty date key.
std::string snapshotFileName(const CurrentSecurity& security, std::string_view periodLabel,
                             const BarTable& bars);

/// A snapshot file name cut apart: every blank counts as "_", pieces 0..10 of
/// the cut at "_" (missing pieces empty, further pieces dropped). For names
/// built above: 0 Name, 1 Code, 2 PeriodLabel, 3 date key, 4 ".png".
using FileNameParts = std::array<std::string, 11>;
FileNameParts fileNameParts(std::string_view fileName);

/// Entry of the image manager's list: parts 0, 2 and 3 joined by blanks
/// ("上证指数 日线 2025-3-7").
std::string listEntry(const FileNameParts& parts);

/// Caption naming the snapshot on show: parts 0..3 joined by blanks
/// ("上证指数 000001 日线 2025-3-7").
std::string pictureCaption(const FileNameParts& parts);

}  // namespace zorvik
