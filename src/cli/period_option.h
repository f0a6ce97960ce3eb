#pragma once

#include "cli_period.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace zorvik {

/// Adds the required option "--period P" to command, read into period; an
/// unknown period name is a usage error that lists the known ones.
CLI::Option* addPeriodOption(CLI::App& command, CliPeriod& period);

}  // namespace zorvik
