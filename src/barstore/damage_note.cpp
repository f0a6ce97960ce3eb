#include "barstore/damage_note.h"

#include <algorithm>

namespace zorvik {

std::string damageNote(const std::string& report) {
    const std::size_t end = report.find('\n');
    std::string note = report.substr(0, end);
    if (end == std::string::npos) return note;
    // Every further line is one more problem; a trailing newline is not one.
    std::string rest = report.substr(end + 1);
    while (!rest.empty() && rest.back() == '\n') rest.pop_back();
    if (rest.empty()) return note;
    const auto more = std::count(rest.begin(), rest.end(), '\n') + 1;
    return note + " (and " + std::to_string(more) + (more == 1 ? " more problem)" : " more problems)");
}

}  // namespace zorvik
