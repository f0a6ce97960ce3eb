#pragma once

#include <CLI/CLI.hpp>

#include "cli_action.h"

namespace zorvik {

/// zorvik-cli alert add SYMBOL --above L | --below L | --trend 30m,60m,day,
/// alert list, alert remove ID, alert check [--offline]: the alerts of the
/// bar store, set, listed, removed and checked.
void addAlertCommands(CLI::App& app, CliAction& action);

}  // namespace zorvik
