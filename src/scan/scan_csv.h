#pragma once

#include <span>
#include <string>

#include "scan/scan_result.h"

namespace zorvik {

/// The header of the scan table: symbol,code,name,bulls,bears,price; then
/// for each period (30m, 60m, day) its main trend, secondary trend and MA60,
/// each followed by its direction (e.g. 30m_main,30m_main_dir); then error.
std::string scanCsvHeader();

/// One result as a line of the scan table, ended by "\n". Values print in
/// their shortest round-trip form, directions as 1, -1 or 0, an empty value
/// as an empty field. An error row has its symbol, code, name and error and
/// every other field empty. A field holding a comma, a quote or a line end
/// is quoted, its quotes doubled.
std::string scanCsvRow(const ScanResult& result);

/// The header and every result in the given order.
std::string scanCsv(std::span<const ScanResult> results);

}  // namespace zorvik
