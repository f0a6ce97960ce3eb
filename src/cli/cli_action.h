#pragma once

#include <functional>

#include "exit_status.h"

namespace zorvik {

/// The work a parsed command line asks for: each subcommand, when parsed,
/// stores its run here, and the tool runs it once parsing has succeeded.
using CliAction = std::function<ExitStatus()>;

}  // namespace zorvik
