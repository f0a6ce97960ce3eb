/*
 * Runs a program as a child process for tests, with stdin read from /dev/null and stdout captured
 * through a pipe into m_output. readSome waits briefly for data and appends it; waitForLine and
 * waitForExit call it in a loop until their deadline. waitForExit sets m_reaped once the child is
 * collected, after which sendSignal refuses and the destructor only closes the pipe; otherwise the
 * destructor kills the child with SIGKILL and waits for it.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

#include "support/process_environment.h"

namespace zorvik {
ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment) {
    if (argv.empty()) throw std::runtime_error("child process: no program");
    // The copies must outlive posix_spawnp, since execPointers gives pointers into them.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(environment);
    std::vector<char*> argp = execPointers(args);
    std::vector<char*> envp = execPointers(env);

    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child except the write end duplicated onto stdout,
    // whose copy loses the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("child process: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // posix_spawnp searches PATH for args[0] and returns an error number rather than setting
    // errno.
    const int rc = posix_spawnp(&m_pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("child process: cannot start " + args[0] + ": " + std::strerror(rc));
    }
    // The parent closed its write end, so the read end reports end of output once the child and
    // anything it started close stdout.
    m_outFd = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (!m_reaped) {
        ::kill(m_pid, SIGKILL);
        // Retrying on EINTR makes sure the killed child is collected.
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(m_outFd);
}

// Returns Nothing on timeout or on an interrupted poll or read, Closed on end of file or another
// error, and Data after appending up to 4096 bytes.
ChildProcess::Read ChildProcess::readSome(int waitMs) {
    pollfd pfd{m_outFd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, waitMs);
    if (ready < 0) return errno == EINTR ? Read::Nothing : Read::Closed;
    if (ready == 0) return Read::Nothing;
    char buffer[4096];
    const ssize_t got = ::read(m_outFd, buffer, sizeof buffer);
    if (got < 0) return errno == EINTR ? Read::Nothing : Read::Closed;
    if (got == 0) return Read::Closed;
    m_output.append(buffer, static_cast<std::size_t>(got));
    return Read::Data;
}

bool ChildProcess::waitForLine(std::string_view line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string needle = std::string(line) + "\n";
    for (;;) {
        // The line matches only as a whole line: at the start of the output or after a newline,
        // and followed by its own newline.
        if (m_output.rfind(needle, 0) == 0 || m_output.find("\n" + needle) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Fails once the deadline passes or the output closes without the line.
        if (left.count() <= 0 || readSome(static_cast<int>(left.count())) == Read::Closed) return false;
    }
}

bool ChildProcess::sendSignal(int number) {
    // After the child is reaped its pid may belong to another process, so no signal is sent.
    return !m_reaped && ::kill(m_pid, number) == 0;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool outputOpen = true;
    for (;;) {
        int status = 0;
        // WNOHANG lets the loop keep reading output while the child still runs, so a full pipe
        // cannot block the child.
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_reaped = true;
            // Drains output still buffered in the pipe after the exit.
            while (readSome(0) == Read::Data) {
            }
            // This is the raw wait status, to be read with WIFEXITED or WEXITSTATUS rather than
            // used as the exit code.
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // At the end of the output only the exit is left to wait for.
        if (outputOpen) {
            // The 20 ms wait in readSome also paces the loop; after the output closes, usleep does
            // the same.
            outputOpen = readSome(20) != Read::Closed;
        } else {
            ::usleep(20000);
        }
    }
}

}  // namespace zorvik
