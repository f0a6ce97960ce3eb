// Snapshot file names: built from arbitrary security fields and dates, and
// arbitrary names cut apart as the image manager does.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/date_key.h"
#include "archive/snapshot_folder.h"
#include "archive/snapshot_name.h"
#include "fuzz_checks.h"

using namespace zorvik;

namespace {

// Comparing sizes first keeps substr from being asked for a start past the text; a tail longer
// than the text is simply not its end.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Checks that fileNameSafe maps byte for byte: the length is kept and no byte below 0x20, no 0x7F
// and none of the nine listed reserved characters is left.
void requireSafe(std::string_view part) {
    const std::string safe = fileNameSafe(part);
    fuzz::require(safe.size() == part.size(), "a safe part keeps its length");
    for (char c : safe) {
        // Casting to unsigned char makes bytes from 0x80 up compare as 128 to 255; where char is
        // signed they would be negative and wrongly fail the 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        fuzz::require(
            byte >= 0x20 && byte != 0x7F && std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos,
            "a safe part holds no refused character");
    }
}

// A built name is always a plain file name, and its parts come back from the
// cut when none of them holds a "_" or a blank.
void requireBuiltName(const CurrentSecurity& security, const std::string& label, const DateTime& date) {
    const std::string name = snapshotFileName(security, label, date);
    fuzz::require(isPlainFileName(name), "a snapshot name is a plain file name");
    fuzz::require(endsWith(name, "_.png"), "a snapshot name ends in _.png");
    fuzz::require(fileNameSafe(name) == name, "a built name is already safe");

    const FileNameParts parts = fileNameParts(name);
    const std::string key = DateKey(date);
    // The raw fields and the date key are tested, not their safe forms, because the cut splits on
    // "_" and blanks; one of those in any field would shift every later part.
    const bool cuttable =
        (security.name + security.code + label + key).find_first_of("_ ") == std::string::npos;
    if (cuttable) {
        fuzz::require(parts[0] == fileNameSafe(security.name) && parts[1] == fileNameSafe(security.code) &&
                          parts[2] == fileNameSafe(label) && parts[3] == key && parts[4] == ".png",
                      "the parts of a built name come back");
    }

    // The table builder must give the same name from a single row dated `date` as the date builder
    // does.
    BarTable bars;
    bars.rows.push_back(Bar{});
    bars.rows.back().date = date;
    fuzz::require(snapshotFileName(security, label, bars) == name, "both builders agree");
    // With the row's date cleared, the undated path must still give a plain file name.
    bars.rows.back().date.reset();
    fuzz::require(isPlainFileName(snapshotFileName(security, label, bars)), "an undated name is plain");
}

// Cuts any bytes at all: no part may keep a separator, and the remaining calls are made only so
// sanitizers can catch a crash or overrun in them.
void requireCut(std::string_view fileName) {
    const FileNameParts parts = fileNameParts(fileName);
    for (const std::string& part : parts) {
        fuzz::require(part.find_first_of("_ ") == std::string::npos, "a part holds no separator");
    }
    (void)listEntry(parts);
    (void)pictureCaption(parts);
    (void)isListedSnapshot(fileName);
    (void)isPlainFileName(fileName);
    requireSafe(fileName);
}

}  // namespace

// The fields are consumed in a fixed order so each input replays the same case; year, month and
// day take the whole int range, so dates such as month 0 or a negative year reach the builders.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CurrentSecurity security;
    security.name = input.ConsumeRandomLengthString(24);
    security.code = input.ConsumeRandomLengthString(12);
    const std::string label = input.ConsumeRandomLengthString(16);
    DateTime date;
    date.year = input.ConsumeIntegral<int>();
    date.month = input.ConsumeIntegral<int>();
    date.day = input.ConsumeIntegral<int>();
    const std::string fileName = input.ConsumeRemainingBytesAsString();

    requireBuiltName(security, label, date);
    requireCut(fileName);
    return 0;
}
