#pragma once

#include <string>

#include "exit_status.h"

namespace zorvik {

/// Writes text to standard output as it is. Done, or Failed (with a line on
/// standard error) when it cannot be written.
ExitStatus printText(const std::string& text);

}  // namespace zorvik
