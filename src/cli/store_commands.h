#pragma once

#include "cli_action.h"

namespace CLI {
class App;
}

namespace zorvik {

/// Adds the subcommand "store" to app: alone it lists the series of the bar
/// store as CSV; "store export --symbol SYMBOL --period P" prints the stored
/// bars of one series as the "bars" subcommand prints bars. Parsing one of
/// them stores its run in action.
void addStoreCommands(CLI::App& app, CliAction& action);

}  // namespace zorvik
