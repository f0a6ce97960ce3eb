#pragma once

#include <string>

namespace zorvik {

/// One line for a check's report of problems, one per line: the first
/// problem, and how many more there are ("… (and 20 more problems)").
/// "ok" stays "ok".
std::string damageNote(const std::string& report);

}  // namespace zorvik
