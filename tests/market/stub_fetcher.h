#pragma once

#include <string>
#include <vector>

#include "market/fetcher.h"

namespace zorvik {

/// Fetcher that answers every request with one canned reply and remembers
/// what it was asked.
class StubFetcher final : public Fetcher {
public:
    explicit StubFetcher(std::string reply) : m_reply(std::move(reply)) {}

    std::string FetchText(const std::string& url, Charset charset) override {
        m_urls.push_back(url);
        m_charsets.push_back(charset);
        return m_reply;
    }

    const std::vector<std::string>& urls() const { return m_urls; }
    const std::vector<Charset>& charsets() const { return m_charsets; }

private:
    std::string m_reply;
    std::vector<std::string> m_urls;
    std::vector<Charset> m_charsets;
};

}  // namespace zorvik
