// The my.txt reader: one line of records, as text and as a GBK file that is
// loaded, saved and loaded again; and a security of any text added and saved.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "market/current_security.h"
#include "market/fetcher.h"
#include "scratch_folder.h"
#include "watchlist/watchlist.h"
#include "watchlist/watchlist_line.h"

using namespace zorvik;

namespace {

// Records cut from a line hold no separator, so writing them out and reading
// them back gives the same records.
void requireLineRoundTrip(std::string_view line) {
    const std::vector<WatchRecord> records = parseWatchlistLine(line);
    for (const WatchRecord& record : records) {
        for (const std::string* field : {&record.code, &record.name, &record.symbol}) {
            fuzz::require(field->find_first_of(",|") == std::string::npos, "a field holds no separator");
        }
    }
    fuzz::require(parseWatchlistLine(formatWatchlistLine(records)) == records,
                  "format then parse is identity");
}

void requireStorableField(std::string_view text) {
    const std::string field = storableWatchField(text);
    fuzz::require(field.find_first_of(",|\r\n") == std::string::npos, "a storable field holds no separator");
    if (text.find_first_of(",|\r\n") == std::string_view::npos) {
        fuzz::require(field == text, "a field without separators stays as it is");
    }
}

// The my.txt of this process, in a scratch folder removed at exit.
const std::filesystem::path& myTxt() {
    static const fuzz::ScratchFolder folder;
    static const std::filesystem::path path = folder.path() / "my.txt";
    return path;
}

Watchlist loaded(const std::filesystem::path& path) {
    Watchlist list;
    list.MYGU(path);
    fuzz::require(list.size() >= 1, "a watchlist never holds fewer than one record");
    return list;
}

// Whatever the file held, one load and save normalise it: from then on a
// save and a load give the same records, so the list never drifts.
void requireFileRoundTrip(std::string_view bytes) {
    const std::filesystem::path& path = myTxt();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Watchlist first = loaded(path);
    fuzz::require(!first.SAVE(path), "saving into a writable folder succeeds");
    Watchlist second = loaded(path);
    fuzz::require(!second.SAVE(path), "saving into a writable folder succeeds");
    Watchlist third = loaded(path);
    fuzz::require(second.records() == third.records(), "a saved list loads back unchanged");
}

// A security added with any text in its fields is one more record after a
// save and a load: its fields can never split the line or the record.
void requireAddedRecordSurvives(std::string_view bytes) {
    const std::filesystem::path& path = myTxt();
    Watchlist list;
    CurrentSecurity security;
    security.code = security.name = security.symbol = DecodeText(bytes, Charset::Utf8);
    if (list.ADMY(security) != AddResult::Added) return;
    fuzz::require(!list.SAVE(path), "saving into a writable folder succeeds");
    fuzz::require(loaded(path).size() == list.size(), "an added record loads back as one record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    requireLineRoundTrip(raw);
    requireStorableField(raw);
    requireFileRoundTrip(raw);
    requireAddedRecordSurvives(raw);
    return 0;
}
