#pragma once

#include "cli_action.h"

namespace CLI {
class App;
}

namespace zorvik {

/// Adds the subcommands "bars" (the bar table as CSV) and "trend" (the trend
/// table as CSV) to app. Both take --period P and --symbol SYMBOL (with
/// --offline: no download) or --input FILE; trend also takes --shown N.
/// Parsing one of them stores its run in action.
void addBarCommands(CLI::App& app, CliAction& action);

}  // namespace zorvik
