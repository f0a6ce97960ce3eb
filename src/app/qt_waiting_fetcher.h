#pragma once

#include "market/fetcher.h"

namespace zorvik {

/// Runs another Fetcher's request on a worker thread while the GUI thread
/// waits in an event loop that takes no user input: the windows keep
/// repainting, and no click or key can start a second view meanwhile.
class QtWaitingFetcher final : public Fetcher {
public:
    explicit QtWaitingFetcher(Fetcher& inner) : m_inner(inner) {}
    std::string FetchText(const std::string& url, Charset charset) override;

private:
    Fetcher& m_inner;
};

}  // namespace zorvik
