/*
 * Runs a program to completion and collects its output. runProcess merges the environment and
 * spawns the program with stdin from /dev/null and stdout and stderr on separate pipes. It drains
 * both pipes until they close, then reaps the child and records its exit status.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

#include "support/process_environment.h"

namespace zorvik {
namespace {

// Reads both pipes until each is closed; polling both keeps a child that
// fills one pipe from blocking while we wait on the other.
void drain(int outFd, int errFd, ProcessResult& result) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Counts the pipes not yet at EOF; a finished pipe gets fd -1, which poll ignores.
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            // EINTR skips only this pipe for this round; poll will report it again.
            if (got < 0 && errno == EINTR) continue;
            // Zero means EOF, and an error also stops reading from this pipe.
            if (got <= 0) {
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment) {
    if (argv.empty()) throw std::runtime_error("runProcess: no program");
    // The copy exists because execPointers needs writable strings, and these must live until
    // posix_spawnp returns.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(environment);
    auto argPointers = execPointers(args);
    auto envPointers = execPointers(env);

    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("runProcess: no pipe");
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        throw std::runtime_error("runProcess: no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawnp searches PATH for a name without '/'; it returns the error number rather than
    // setting errno, which is why strerror(rc) is used.
    int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // Closing the write ends here leaves the child as their only writer, so drain sees EOF once it
    // exits.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("runProcess: cannot start " + args[0] + ": " + std::strerror(rc));
    }

    ProcessResult result;
    drain(outPipe[0], errPipe[0], result);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    // Retries on EINTR; on any other error the output gathered so far is returned without an exit
    // status.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // Only a normal exit sets exitStatus; a child ended by a signal leaves it as ProcessResult
    // initialises it.
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

}  // namespace zorvik
