#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "market/fetcher.h"

namespace zorvik::test {

// A minute-bar reply of `count` bars of 30 minutes, oldest first, whose closes
// swing around `base` so that the trends rise and fall.
inline std::string minuteReply(int count, double base) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        const double c = base * (1 + 0.05 * std::sin(i * 0.11) + 0.02 * std::sin(i * 0.53)) + i * 0.001;
        char record[256];
        std::snprintf(record, sizeof record,
                      "%s{\"day\":\"2026-%02d-%02d %02d:%02d:00\",\"open\":\"%.3f\",\"high\":\"%.3f\","
                      "\"low\":\"%.3f\",\"close\":\"%.3f\",\"volume\":\"%d\"}",
                      i ? "," : "", 1 + i / 224, 1 + i / 8 % 28, 10 + i % 8 / 2, i % 2 * 30, c * 0.999,
                      c * 1.01, c * 0.99, c, 1000 + i);
        text += record;
    }
    return text + "]";
}

// A day-bar reply in the index shape of `count` bars, closes swinging around `base`.
inline std::string dayReply(int count, double base) {
    std::string text = "kline_dayqfq={\"code\":0,\"data\":{\"sh000001\":{\"day\":[";
    for (int i = 0; i < count; ++i) {
        const double c = base * (1 + 0.08 * std::sin(i * 0.07 + 1) + 0.03 * std::cos(i * 0.31)) + i * 0.002;
        char bar[256];
        std::snprintf(bar, sizeof bar, "%s[\"%04d-%02d-%02d\",\"%.3f\",\"%.3f\",\"%.3f\",\"%.3f\",\"%d\",{}]",
                      i ? "," : "", 2025 + i / 336, 1 + i / 28 % 12, 1 + i % 28, c * 1.001, c, c * 1.02,
                      c * 0.98, 5000 + i);
        text += bar;
    }
    return text + "]}}}";
}

// Answers by a fragment of the URL (the first that matches, in key order) and
// records every URL asked for; no match gives empty text, a failed download.
// Safe to share between threads.
class CannedFetcher final : public Fetcher {
public:
    explicit CannedFetcher(std::map<std::string, std::string> replies = {}) : m_replies(std::move(replies)) {}

    std::string FetchText(const std::string& url, Charset) override {
        std::lock_guard lock(m_mutex);
        m_urls.push_back(url);
        for (const auto& [fragment, reply] : m_replies) {
            if (url.find(fragment) != std::string::npos) return reply;
        }
        return {};
    }

    using Fetcher::fetch;
    // A failure set for a fragment is the reason of an empty reply.
    FetchReply fetch(const std::string& url, Charset charset) override {
        FetchReply reply{FetchText(url, charset)};
        if (!reply.text.empty()) return reply;
        std::lock_guard lock(m_mutex);
        reply.failure = FetchFailure::Unreadable;
        for (const auto& [fragment, failure] : m_failures) {
            if (url.find(fragment) != std::string::npos) reply.failure = failure;
        }
        return reply;
    }

    void setFailure(const std::string& fragment, FetchFailure failure) {
        std::lock_guard lock(m_mutex);
        m_replies.erase(fragment);
        m_failures[fragment] = failure;
    }

    void setReply(const std::string& fragment, std::string reply) {
        std::lock_guard lock(m_mutex);
        m_replies[fragment] = std::move(reply);
    }

    std::vector<std::string> urls() const {
        std::lock_guard lock(m_mutex);
        return m_urls;
    }

    void forgetUrls() {
        std::lock_guard lock(m_mutex);
        m_urls.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, FetchFailure> m_failures;
    std::vector<std::string> m_urls;
};

// URL fragments of the three GPSJ periods.
inline const std::string kMinutes30 = "scale=30&";
inline const std::string kMinutes60 = "scale=60&";
inline const std::string kDay = ",day,";

}  // namespace zorvik::test
