#pragma once

namespace zorvik {

/// Parses the program's arguments and runs the chosen subcommand. Returns
/// the exit status: help (--help, -h) and the version (--version) go to
/// standard output with status 0; a command line that does not parse gets
/// one line on standard error and status 2; otherwise the subcommand's status.
int runCli(int argc, const char* const* argv);

}  // namespace zorvik
