/*
 * Turns a typed search text into the wizard's list and reads a picked entry back into a security.
 * wizardKey upper-cases the text, searchDirectory scans the directory for prefix matches, and
 * WizardList makes an entry text for each match and tracks the selection. JPXX splits such an
 * entry at blanks to recover code and name.
 */
#include "lookup/wizard.h"

#include <algorithm>

#include "market/current_security.h"
#include "market/split_text.h"

namespace zorvik {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a code point.
bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counting only starting bytes gives code points: "399001 深证成指" is 19 bytes but 11 code points.
std::size_t codePointCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::ranges::count_if(utf8, [](char c) { return !isUtf8Continuation(c); }));
}

}  // namespace

std::string wizardKey(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        // Only ASCII letters change; bytes of multi-byte UTF-8 characters lie outside 'a'..'z' and
        // stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::vector<std::size_t> searchDirectory(const CodeDirectory& directory, std::string_view key) {
    std::vector<std::size_t> matches;
    if (key.empty()) return matches;
    // One pass of two prefix compares per record: a few microseconds over the
    // whole directory, so no index is needed for a per-keystroke search.
    for (std::size_t i = 0; i < directory.size(); ++i) {
        const CodeRecord& record = directory[i];
        if (record.code.starts_with(key) || record.abbrev.starts_with(key)) matches.push_back(i);
    }
    return matches;
}

std::string wizardEntryText(const CodeRecord& record) {
    std::string entry;
    entry.reserve(record.code.size() + record.name.size() + record.abbrev.size() + 2);
    entry += record.code;
    entry += ' ';
    entry += record.name;
    entry += ' ';
    entry += record.abbrev;
    return entry;
}

WizardList::WizardList(const CodeDirectory& directory, std::string_view key) {
    std::vector<std::size_t> matches = searchDirectory(directory, key);
    m_entries.reserve(matches.size());
    for (std::size_t i : matches) m_entries.push_back(wizardEntryText(directory[i]));
}

std::optional<std::size_t> WizardList::selected() const {
    if (m_entries.empty()) return std::nullopt;
    return m_selected;
}

std::string WizardList::selectedText() const {
    return m_entries.empty() ? std::string() : m_entries[m_selected];
}

void WizardList::moveDown() {
    // Stays on the last entry, and on an empty list, where 0 + 1 < 0 fails.
    if (m_selected + 1 < m_entries.size()) ++m_selected;
}

void WizardList::moveUp() {
    if (m_selected > 0) --m_selected;
}

std::optional<CurrentSecurity> JPXX(std::string_view entryText) {
    // An entry of at most six code points, such as a bare code "600519", gives nothing.
    if (codePointCount(entryText) <= 6) return std::nullopt;
    std::vector<std::string_view> pieces = splitText(entryText, " ");
    CurrentSecurity security;
    security.code = std::string(pieces[0]);
    security.symbol = MarketSymbol(security.code);
    security.name = pieces.size() > 1 ? std::string(pieces[1]) : std::string();
    return security;
}

}  // namespace zorvik
