#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

/// A program started in the background, for tests that signal or kill it.
/// Its standard output is read through a pipe, standard error is inherited,
/// standard input is closed. The destructor kills a child still running
/// (SIGKILL) and reaps it, so no test leaves a process behind.
class ChildProcess {
public:
    /// Starts argv[0] (searched in PATH when it holds no "/") with this
    /// process's environment plus `environment`, which wins on equal names.
    /// Throws std::runtime_error when the program cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }

    /// Reads standard output until it holds `line` as a whole line; false at
    /// the end of the output or when `timeout` has passed.
    bool waitForLine(std::string_view line, std::chrono::milliseconds timeout);

    /// Sends a signal; false when the child is gone.
    bool sendSignal(int number);

    /// Waits for the child to end, reading its output meanwhile so a full
    /// pipe cannot stall it. The wait status (see waitpid), or nothing when
    /// `timeout` passed first.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    /// Standard output read so far.
    const std::string& output() const { return m_output; }

private:
    enum class Read { Data, Nothing, Closed };
    // Reads what the pipe holds, waiting at most `waitMs` for something.
    Read readSome(int waitMs);

    pid_t m_pid = -1;
    int m_outFd = -1;
    bool m_reaped = false;
    std::string m_output;
};

}  // namespace zorvik
