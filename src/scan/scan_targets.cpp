/*
 * Builds the list of securities to scan from a watchlist, a list of symbols or the whole code
 * directory. Watchlist and symbol targets are completed from an index of the directory by symbol.
 * Every list then keeps only the first target of each symbol, in order. splitSymbolList turns
 * comma-separated text into symbols.
 */
#include "scan/scan_targets.h"

#include <unordered_map>
#include <unordered_set>

#include "market/current_security.h"

namespace zorvik {
namespace {

using DirectoryIndex = std::unordered_map<std::string, const CodeRecord*>;

// The first directory record of each symbol.
DirectoryIndex indexBySymbol(const CodeDirectory& directory) {
    DirectoryIndex index;
    index.reserve(directory.size());
    // emplace leaves an existing key alone, so a later record with the same symbol is ignored.
    for (const CodeRecord& record : directory) index.emplace(MarketSymbol(record.code), &record);
    return index;
}

// Only an empty name or code is filled; values the caller gave are kept.
ScanTarget completed(ScanTarget target, const DirectoryIndex& index) {
    const auto found = index.find(target.symbol);
    if (found != index.end()) {
        if (target.name.empty()) target.name = found->second->name;
        if (target.code.empty()) target.code = found->second->code;
    }
    // Without a directory entry, a valid symbol gives its code by dropping its first two
    // characters: sh600000 gives 600000.
    if (target.code.empty() && isMarketSymbol(target.symbol)) target.code = target.symbol.substr(2);
    return target;
}

// Keeps the first target of each symbol, in order.
std::vector<ScanTarget> uniqueTargets(std::vector<ScanTarget> targets) {
    std::unordered_set<std::string> seen;
    std::vector<ScanTarget> unique;
    unique.reserve(targets.size());
    for (ScanTarget& target : targets) {
        // insert reports false for a symbol already seen, so that target is dropped.
        if (seen.insert(target.symbol).second) unique.push_back(std::move(target));
    }
    return unique;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<ScanTarget> watchlistTargets(std::span<const WatchRecord> records,
                                         const CodeDirectory& directory) {
    const DirectoryIndex index = indexBySymbol(directory);
    std::vector<ScanTarget> targets;
    targets.reserve(records.size());
    for (const WatchRecord& record : records) {
        targets.push_back(completed({record.symbol, record.code, record.name}, index));
    }
    return uniqueTargets(std::move(targets));
}

std::vector<ScanTarget> symbolTargets(std::span<const std::string> symbols, const CodeDirectory& directory) {
    const DirectoryIndex index = indexBySymbol(directory);
    std::vector<ScanTarget> targets;
    targets.reserve(symbols.size());
    for (const std::string& symbol : symbols) targets.push_back(completed({symbol, "", ""}, index));
    return uniqueTargets(std::move(targets));
}

std::vector<ScanTarget> directoryTargets(const CodeDirectory& directory) {
    std::vector<ScanTarget> targets;
    targets.reserve(directory.size());
    for (const CodeRecord& record : directory) {
        // Directory targets need no completion: the code and name come from the record itself.
        targets.push_back({MarketSymbol(record.code), record.code, record.name});
    }
    return uniqueTargets(std::move(targets));
}

std::vector<std::string> splitSymbolList(std::string_view list) {
    std::vector<std::string> pieces;
    while (true) {
        // Example: " sh600000 ,,sz000001" gives sh600000 and sz000001. Only spaces and tabs are
        // trimmed, empty pieces are dropped, and an empty list gives none.
        const std::size_t comma = list.find(',');
        std::string_view piece = list.substr(0, comma);
        while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && isBlank(piece.back())) piece.remove_suffix(1);
        if (!piece.empty()) pieces.emplace_back(piece);
        // The last piece has no comma after it; substr with npos took the rest of the list.
        if (comma == std::string_view::npos) return pieces;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace zorvik
