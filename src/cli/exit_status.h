#pragma once

#include <string>

namespace zorvik {

/// How a zorvik-cli run ends; the numbers are the process exit statuses.
enum class ExitStatus : int {
    Done = 0,           ///< the table was printed, or help or the version
    Failed = 1,         ///< no bars, a failed download or read, or the output could not be written
    UsageError = 2,     ///< the command line was not understood or names no existing file
    AlertFired = 3,     ///< alert check: at least one alert fired (printed)
    Interrupted = 130,  ///< a scan stopped by Ctrl-C (SIGINT), after printing what it had finished
};

/// Writes "zorvik-cli: message" as one line to standard error.
void note(const std::string& message);

/// Writes "zorvik-cli: message" as one line to standard error and returns status.
ExitStatus failWith(ExitStatus status, const std::string& message);

}  // namespace zorvik
