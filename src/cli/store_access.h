#pragma once

#include <memory>
#include <optional>
#include <string>

#include "barstore/bar_store.h"
#include "cli_period.h"

namespace zorvik {

/// Opens the bar store of the data folder to merge downloads into, creating
/// it when missing. When there is no store this run (written by a newer
/// program, or it cannot be opened) or a damaged one was moved aside and
/// replaced, says so in one line on standard error. Nothing when there is no
/// store.
std::unique_ptr<BarStore> openStoreToRefresh();

/// The bar store of the data folder opened to be read; a missing file is not
/// created.
struct StoreToRead {
    std::unique_ptr<BarStore> store;  ///< empty when missing or when it cannot be had
    bool missing = false;             ///< there is no store file: nothing is stored
};

/// Opens the store to read. When it cannot be had, says why in one line on
/// standard error; a damaged one moved aside and replaced is said too.
StoreToRead openStoreToRead();

/// After a read or write: says which series were dropped for unsound rows,
/// and when the store was found damaged, moves it aside, makes a new one and
/// says so, in one line each on standard error.
void keepStoreSound(std::unique_ptr<BarStore>& store);

/// The stored bars of symbol at period: the newest `count` up to `end` (every
/// date when empty), every bar when count is empty; row 0 = oldest. When none are stored or the store cannot
/// be read, says so in one line on standard error and returns nothing.
std::optional<BarTable> storedBars(const std::string& symbol, const CliPeriod& period,
                                   std::optional<int> count,
                                   const std::optional<DateTime>& end = std::nullopt);

}  // namespace zorvik
