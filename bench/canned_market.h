#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "market/fetcher.h"

namespace zorvik {

/// A Fetcher that answers from replies prepared before the timing starts:
/// the captured minute-bar and day-bar replies of tests/fixtures (320 bars
/// each, saved from the local market server), decoded once. Every minute
/// scale gets the minute reply and every day period the day reply, so a view
/// times its own work (parsing, MSTB, drawing) without the network.
class CannedMarket final : public Fetcher {
public:
    CannedMarket() {
        const std::string minutes = DecodeText(fixture("sina_minute_sh000001_30.txt"), Charset::Gb2312);
        const std::string days = DecodeText(fixture("tencent_day_sh000001.txt"), Charset::Gb2312);
        for (const char* scale : {"scale=5&", "scale=15&", "scale=30&", "scale=60&"})
            m_replies[scale] = minutes;
        for (const char* period : {",day,", ",week,", ",month,"}) m_replies[period] = days;
    }

    std::string FetchText(const std::string& url, Charset) override {
        for (const auto& [fragment, reply] : m_replies)
            if (url.find(fragment) != std::string::npos) return reply;
        return {};
    }

private:
    static std::string fixture(const std::string& name) {
        const std::string path = std::string(ZORVIK_SOURCE_DIR) + "/tests/fixtures/" + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::map<std::string, std::string> m_replies;  // URL fragment -> decoded reply
};

}  // namespace zorvik
