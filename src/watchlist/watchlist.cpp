/*
 * Keeps the watchlist records and moves them to and from a one-line GBK file. Adding, deleting and
 * moving to the top all match records by symbol. The vector constructor restores the default
 * record whenever a load or a construction would leave the list empty.
 */
#include "watchlist/watchlist.h"

#include <algorithm>

#include "storage/atomic_file.h"
#include "storage/text_codec.h"
#include "watchlist/watchlist_line.h"

namespace zorvik {
namespace {

auto bySymbol(std::string_view symbol) {
    return [symbol](const WatchRecord& record) { return record.symbol == symbol; };
}

}  // namespace

WatchRecord Watchlist::defaultRecord() {
    return {"000001", "上证指数", "sh000001"};
}

Watchlist::Watchlist() : m_records{defaultRecord()} {}

Watchlist::Watchlist(std::vector<WatchRecord> records) : m_records(std::move(records)) {
    if (m_records.empty()) m_records.push_back(defaultRecord());
}

void Watchlist::MYGU(const std::filesystem::path& path) {
    std::vector<WatchRecord> records;
    if (std::optional<std::string> content = readWholeFile(path)) {
        // Only the first line is read. A line without any closed record yields an empty vector,
        // which the constructor below turns into the default record.
        records = parseWatchlistLine(gbkToUtf8(firstLine(*content)));
    }
    *this = Watchlist(std::move(records));
}

std::optional<std::string> Watchlist::SAVE(const std::filesystem::path& path) const {
    return writeFileAtomically(path, utf8ToGbk(formatWatchlistLine(m_records)) + "\r\n");
}

AddResult Watchlist::ADMY(const CurrentSecurity& security) {
    WatchRecord record{storableWatchField(security.code), storableWatchField(security.name),
                       storableWatchField(security.symbol)};
    if (std::ranges::any_of(m_records, bySymbol(record.symbol))) return AddResult::AlreadyPresent;
    m_records.push_back(std::move(record));
    return AddResult::Added;
}

bool Watchlist::deleteRecord(std::string_view symbol) {
    // The size check comes first, so the only record is kept even when its symbol matches.
    if (m_records.size() <= 1) return false;
    auto found = std::ranges::find_if(m_records, bySymbol(symbol));
    if (found == m_records.end()) return false;
    m_records.erase(found);
    return true;
}

bool Watchlist::UPMY(const WatchRecord& clicked) {
    auto found = std::ranges::find_if(m_records, bySymbol(clicked.symbol));
    // The last element is the newest; finding the record there means nothing would move, so false
    // is returned without replacing it.
    if (found == m_records.end() || found == m_records.end() - 1) return false;
    m_records.erase(found);
    m_records.push_back(clicked);
    return true;
}

}  // namespace zorvik
