#pragma once

#include <map>
#include <string>
#include <vector>

namespace zorvik {

/// This process's environment with `overrides` replacing or adding entries,
/// as "NAME=value" texts for a child process.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides);

/// Pointers to the texts, closed by a null pointer, as exec wants them; the
/// texts must outlive the result.
std::vector<char*> execPointers(std::vector<std::string>& texts);

}  // namespace zorvik
