#pragma once

#include <string>
#include <string_view>

namespace zorvik {

/// GBK bytes to UTF-8; undecodable bytes become U+FFFD.
std::string gbkToUtf8(std::string_view gbk);

/// Copies well-formed UTF-8 and puts one U+FFFD for each maximal ill-formed
/// subpart, so later code can rely on valid UTF-8.
std::string validUtf8(std::string_view bytes);

/// UTF-8 to GBK bytes; characters GBK cannot hold become "?".
std::string utf8ToGbk(std::string_view utf8);

}  // namespace zorvik
