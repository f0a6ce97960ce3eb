#pragma once

#include "cli_action.h"

namespace CLI {
class App;
}

namespace zorvik {

/// Adds the subcommand "drawings": "drawings list SYMBOL" prints one line
/// per stored drawing of the security, "drawings export SYMBOL" prints them
/// in the JSON exchange format, "drawings import FILE [--replace]" adds a
/// file's drawings to its security (replacing those stored with
/// --replace), all in one transaction; a file with any fault stores
/// nothing and ends with status 2. Parsing one stores its run in action.
void addDrawingCommands(CLI::App& app, CliAction& action);

}  // namespace zorvik
