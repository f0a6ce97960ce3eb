#pragma once

#include <string_view>
#include <vector>

namespace zorvik {

/// Cuts text at every occurrence of separator (a non-empty literal). Empty
/// text gives no pieces; otherwise there is one piece more than separators,
/// empty pieces included. The pieces view into text.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator);

}  // namespace zorvik
