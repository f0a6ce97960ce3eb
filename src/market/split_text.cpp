/*
 * Splits text at a literal separator into views of the original text, copying no characters.
 */
#include "market/split_text.h"

namespace zorvik {

std::vector<std::string_view> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    if (separator.empty()) return {text};
    std::size_t start = 0;
    for (;;) {
        std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // Resuming past the whole separator means "a,,b" cut at "," gives "a", "" and "b".
        start = found + separator.size();
    }
}

}  // namespace zorvik
