#include "watchlist/watchlist_line.h"

#include <algorithm>
#include <utility>

namespace zorvik {
namespace {

// Code, Name and Symbol of one record's text; fields past the third are
// ignored and missing ones stay empty.
WatchRecord recordOf(std::string_view piece) {
    std::string fields[3];
    for (std::string& field : fields) {
        const std::size_t comma = piece.find(',');
        field = piece.substr(0, comma);
        if (comma == std::string_view::npos) break;
        piece.remove_prefix(comma + 1);
    }
    return {std::move(fields[0]), std::move(fields[1]), std::move(fields[2])};
}

}  // namespace

std::vector<WatchRecord> parseWatchlistLine(std::string_view utf8) {
    // A whole market's list is read at every start: the records are cut
    // straight from the line, without a list of pieces per record.
    std::vector<WatchRecord> records;
    records.reserve(static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '|')));
    // Only pieces closed by "|" are records; the text after the last one is not.
    for (std::size_t end = utf8.find('|'); end != std::string_view::npos; end = utf8.find('|')) {
        records.push_back(recordOf(utf8.substr(0, end)));
        utf8.remove_prefix(end + 1);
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
