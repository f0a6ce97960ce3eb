#pragma once

#include "cli_action.h"

namespace CLI {
class App;
}

namespace zorvik {

/// Adds the "scan" subcommand: the trend evaluation of many securities, one
/// CSV row each, ranked by votes.
void addScanCommand(CLI::App& app, CliAction& action);

}  // namespace zorvik
