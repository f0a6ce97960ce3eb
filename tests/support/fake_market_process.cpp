/*
 * Runs the fake market script under the configured Python interpreter as a child process and talks
 * to it over HTTP. The constructor spawns it with stdout on a pipe and reads the first line for
 * the port it bound. When no port arrives, it stops the child and throws. The fault and bar
 * methods build control URLs on baseUrl, percent-encoding their arguments, and report whether
 * fetchRawOk returned a body. The destructor stops the child with SIGTERM, escalating to SIGKILL,
 * and reaps it.
 */
#include "support/fake_market_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "market/curl_fetcher.h"

extern char** environ;

namespace zorvik {
namespace {

// Start-up of python and the bind take well under a second; the bound only
// keeps a broken interpreter from hanging the test run.
constexpr int kStartupWaitMs = 15000;

// Keeps letters, digits, '-', '_', '.' and '~' and writes every other byte as %XX in upper-case
// hex, so a value holding ':' or '&' cannot split the query.
std::string percentEncoded(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High nibble first, then low nibble: ':' is 0x3A, which gives "%3A".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

// Reads the first line the server prints ("PORT <n>"); empty on time-out or EOF.
std::string readFirstLine(int fd) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupWaitMs);
    // One read may bring a partial line or several lines, so this loops until a newline arrives
    // and keeps only the text before it.
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // The deadline is fixed before the loop, so EINTR retries and partial reads share one
        // bound instead of each getting the full wait.
        if (left.count() <= 0) return {};
        pollfd pfd{fd, POLLIN, 0};
        int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A time-out, or a poll error other than EINTR, gives the empty result.
        if (ready <= 0) return {};
        char buffer[256];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // EOF before a newline means the child closed its output or died, and the partial text is
        // dropped.
        if (got <= 0) return {};
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

void stopAndReap(pid_t pid) {
    kill(pid, SIGTERM);
    // Polls up to 100 times, 50 ms apart, for the child to exit on SIGTERM, which is about 5
    // seconds before it is killed.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    // A blocking wait, retried on EINTR, so the killed child does not stay a zombie.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

FakeMarketProcess::FakeMarketProcess(const std::vector<std::string>& extraArgs) {
    // Port 0 lets the server pick a free port, which it reports on its first line.
    std::vector<std::string> args = {ZORVIK_PYTHON, ZORVIK_FAKE_MARKET, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 below gives the child a copy on
    // stdout without that flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("fake market: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // Uses posix_spawn, not posix_spawnp, so the interpreter path is taken as is; stdin and stderr
    // are inherited.
    int rc = posix_spawn(&m_pid, ZORVIK_PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read would never see EOF if the child dies before
    // printing.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("fake market: cannot start " ZORVIK_PYTHON);
    }

    std::string line = readFirstLine(pipeFds[0]);
    close(pipeFds[0]);
    // rfind at position 0 tests for the prefix: "PORT 8080" gives 8080, and any other first line
    // leaves m_port at 0.
    if (line.rfind("PORT ", 0) == 0) {
        try {
            m_port = std::stoi(line.substr(5));
        } catch (const std::exception&) {
            m_port = 0;
        }
    }
    // The child is stopped before throwing, because the destructor does not run for a constructor
    // that throws.
    if (m_port <= 0) {
        stopAndReap(m_pid);
        throw std::runtime_error("fake market: no port reported (first line: \"" + line + "\")");
    }
}

FakeMarketProcess::~FakeMarketProcess() {
    stopAndReap(m_pid);
}

std::string FakeMarketProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

bool FakeMarketProcess::addFault(const std::string& kind, const std::string& match,
                                 std::optional<int> count) {
    std::string url = baseUrl() + "/_fault?kind=" + percentEncoded(kind) + "&match=" + percentEncoded(match);
    // Without a count, the server's rule applies to every matching request.
    if (count) url += "&count=" + std::to_string(*count);
    return fetchRawOk(url).has_value();
}

bool FakeMarketProcess::clearFaults() {
    return fetchRawOk(baseUrl() + "/_fault?clear=1").has_value();
}

std::optional<int> FakeMarketProcess::faultsTaken() {
    const std::optional<std::string> body = fetchRawOk(baseUrl() + "/_fault?taken=1");
    if (!body) return std::nullopt;
    try {
        // The body is read as a decimal count; a body that stoi cannot parse gives nothing, the
        // same as no answer.
        return std::stoi(*body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool FakeMarketProcess::appendBars(const std::string& symbol, const std::string& period, int count) {
    return fetchRawOk(baseUrl() + "/_bars?symbol=" + percentEncoded(symbol) +
                      "&period=" + percentEncoded(period) + "&append=" + std::to_string(count))
        .has_value();
}

bool FakeMarketProcess::rebaseBars(const std::string& symbol, const std::string& period, double factor) {
    char text[32];
    // The shortest text that reads back as the same factor.
    const auto written = std::to_chars(text, text + sizeof text, factor);
    return fetchRawOk(baseUrl() + "/_bars?symbol=" + percentEncoded(symbol) + "&period=" +
                      percentEncoded(period) + "&rebase=" + percentEncoded(std::string(text, written.ptr)))
        .has_value();
}

}  // namespace zorvik
