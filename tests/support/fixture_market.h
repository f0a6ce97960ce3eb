#pragma once

#include <string>

#include "market/fetcher.h"
#include "support/fixture_file.h"

namespace zorvik {

/// A market that answers at once from the fixtures: the minute service with
/// the 30-minute bars (for every minute scale), the day service with day bars.
class FixtureMarket final : public Fetcher {
public:
    std::string FetchText(const std::string& url, Charset) override {
        return url.find("scale=") != std::string::npos ? fixtureBytes("sina_minute_sh000001_30.txt")
                                                       : fixtureBytes("tencent_day_sh000001.txt");
    }
};

}  // namespace zorvik
