#include "watchlist/watchlist_line.h"

#include "market/split_text.h"

namespace zorvik {
namespace {

std::string fieldAt(const std::vector<std::string_view>& fields, std::size_t index) {
    return index < fields.size() ? std::string(fields[index]) : std::string();
}

}  // namespace

std::vector<WatchRecord> parseWatchlistLine(std::string_view utf8) {
    std::vector<std::string_view> pieces = splitText(utf8, "|");
    // The piece after the last "|" is not a closed record.
    if (!pieces.empty()) pieces.pop_back();
    std::vector<WatchRecord> records;
    records.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        std::vector<std::string_view> fields = splitText(piece, ",");
        records.push_back({fieldAt(fields, 0), fieldAt(fields, 1), fieldAt(fields, 2)});
    }
    return records;
}

std::string formatWatchlistLine(std::span<const WatchRecord> records) {
    std::string line;
    for (const WatchRecord& record : records) {
        line += record.code;
        line += ',';
        line += record.name;
        line += ',';
        line += record.symbol;
        line += '|';
    }
    return line;
}

std::string storableWatchField(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case ',':
                out += "，";
                break;
            case '|':
                out += "｜";
                break;
            case '\r':
            case '\n':
                out += ' ';
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace zorvik
