// The dmjx.txt reader and the wizard search over what it read. The last
// input byte gives the length of the search text at the start of the input;
// the bytes between are the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "lookup/code_directory.h"
#include "lookup/wizard.h"

using namespace zorvik;

namespace {

// No code, name or abbreviation the readers produce may keep a ',' or '$'.
void requireCleanRecords(const CodeDirectory& directory) {
    for (const CodeRecord& record : directory) {
        for (const std::string* field : {&record.code, &record.name, &record.abbrev}) {
            fuzz::require(field->find_first_of(",$") == std::string::npos, "a field holds no separator");
        }
    }
}

// An empty key is a prefix of every field.
bool startsWith(std::string_view field, std::string_view key) {
    return field.size() >= key.size() && field.substr(0, key.size()) == key;
}

// Builds the expected matches by a plain scan in directory order. An empty key expects none, even
// though startsWith would accept every field.
void requireSearch(const CodeDirectory& directory, const std::string& key) {
    const std::vector<std::size_t> found = searchDirectory(directory, key);
    std::vector<std::size_t> expected;
    if (!key.empty()) {
        for (std::size_t i = 0; i < directory.size(); ++i) {
            if (startsWith(directory[i].code, key) || startsWith(directory[i].abbrev, key))
                expected.push_back(i);
        }
    }
    fuzz::require(found == expected, "the search finds exactly the prefix matches, in order");

    WizardList list(directory, key);
    fuzz::require(list.entries().size() == found.size(), "one list entry per match");
    fuzz::require(list.selected().has_value() == !found.empty(), "the first entry is selected");
    // Moves down one step more than there are entries, so the last move tries to pass the end. An
    // empty list still gets one move, and each selection goes through JPXX.
    for (std::size_t step = 0; step <= list.entries().size(); ++step) {
        list.moveDown();
        (void)JPXX(list.selectedText());
    }
    // For example, with 3 entries the 4 moves leave the selection at index 2.
    fuzz::require(list.entries().empty() || *list.selected() == list.entries().size() - 1,
                  "moving down stops at the last entry");
    // Also runs on an empty list, where nothing is selected.
    list.moveUp();
    (void)JPXX(list.selectedText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The length, 0 to 8, comes from the last byte, and that many bytes from the start become the
    // typed text.
    const std::string typed = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 8));
    const std::string key = wizardKey(typed);
    fuzz::require(key.size() == typed.size(), "the key keeps every byte");
    const std::string file = input.ConsumeRemainingBytesAsString();

    // The same bytes are read once as a whole file and once as a single line, and each result goes
    // through the same checks.
    const CodeDirectory fromFile = parseDirectoryFile(file);
    requireCleanRecords(fromFile);
    requireSearch(fromFile, key);

    const CodeDirectory fromLine = parseDirectoryLine(file);
    requireCleanRecords(fromLine);
    requireSearch(fromLine, key);

    // A picked entry is read back by cutting it at blanks; any text must do.
    if (std::optional<CurrentSecurity> picked = JPXX(file)) {
        fuzz::require(picked->code.find(' ') == std::string::npos, "a picked code holds no blank");
    }
    return 0;
}
