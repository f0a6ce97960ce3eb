#pragma once

#include <string>

namespace zorvik {

/// One alert as the desktop shows it, in UTF-8 and already worded: the
/// summary is the notification's title line, the body its text.
struct AlertNotice {
    /// The security it is about ("sh600000"): the desktop keeps one
    /// notification per symbol, replaced by the next. Empty for the summary of
    /// notices held back by the flood limits, which replaces the previous summary.
    std::string symbol;
    std::string summary;
    std::string body;

    bool operator==(const AlertNotice&) const = default;
};

}  // namespace zorvik
