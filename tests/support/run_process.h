#pragma once

#include <map>
#include <string>
#include <vector>

namespace zorvik {

/// What a finished child process left behind.
struct ProcessResult {
    int exitStatus = -1;  ///< exit code, or -1 when the process did not exit normally
    std::string out;      ///< everything written to stdout
    std::string err;      ///< everything written to stderr
};

/// Runs argv[0] (searched in PATH when it holds no "/") with the given
/// arguments, this process's environment plus `environment` (which wins on
/// equal names), and no standard input; waits for it and collects its output.
/// Throws std::runtime_error when the program cannot be started.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment = {});

}  // namespace zorvik
