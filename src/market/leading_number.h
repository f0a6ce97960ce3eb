#pragma once

#include <string_view>

namespace zorvik {

/// Reads the longest decimal number at the start of text: an optional sign,
/// digits and at most one '.' (always the decimal point, whatever the locale),
/// ignoring whatever follows. Text without a leading number, or a number too
/// large for a double, gives 0.
double leadingNumber(std::string_view text);

}  // namespace zorvik
