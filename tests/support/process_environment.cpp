/*
 * Builds what a child process needs at spawn: merged NAME=value environment texts, and a
 * null-terminated pointer array into such texts.
 */
#include "support/process_environment.h"

#include <unistd.h>

#include <string_view>

namespace zorvik {

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        // An entry without '=' is taken whole as its name.
        std::string name(text.substr(0, text.find('=')));
        // Overridden names are dropped here and added back with their new values after this loop.
        if (!overrides.contains(name)) entries.emplace_back(text);
    }
    for (const auto& [name, value] : overrides) entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> execPointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace zorvik
