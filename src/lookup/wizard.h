#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/code_directory.h"
#include "market/current_security.h"

namespace zorvik {

/// WizardKey of a search text: ASCII letters upper-cased, every other byte
/// (digits, Chinese, control characters) unchanged.
std::string wizardKey(std::string_view text);

/// Indices of the records whose Code or Abbrev begins with key, in directory
/// order. Case-sensitive; a field shorter than key never matches; an empty
/// key matches nothing.
std::vector<std::size_t> searchDirectory(const CodeDirectory& directory, std::string_view key);

/// A list entry: Code, a blank, Name, a blank, Abbrev ("399001 深证成指 SZCZ").
std::string wizardEntryText(const CodeRecord& record);

/// The wizard's list: its entries and which one is selected.
class WizardList {
public:
    /// An empty list with nothing selected.
    WizardList() = default;
    /// The entries of the records matching key, the first one selected.
    WizardList(const CodeDirectory& directory, std::string_view key);

    const std::vector<std::string>& entries() const { return m_entries; }
    /// Index of the selected entry; nothing when the list is empty.
    std::optional<std::size_t> selected() const;
    /// Text of the selected entry; empty when nothing is selected.
    std::string selectedText() const;

    /// Down: the next entry, unless the last one is selected.
    void moveDown();
    /// Up: the previous entry, unless the first one is selected.
    void moveUp();

private:
    std::vector<std::string> m_entries;
    std::size_t m_selected = 0;
};

/// JPXX's reading of a picked entry: cut at blanks, Code = piece 0, Symbol =
/// MarketSymbol(Code), Name = piece 1 (so a name with a blank keeps only its
/// part before it). Nothing when the entry holds 6 characters or fewer;
/// characters are counted as Unicode code points of the UTF-8 text, not bytes.
std::optional<CurrentSecurity> JPXX(std::string_view entryText);

}  // namespace zorvik
