#pragma once

#include <CLI/CLI.hpp>

#include "cli_action.h"

namespace zorvik {

/// zorvik-cli quote SYMBOL... [--watchlist FILE] [--csv] [--offline]: the
/// last quote of each security, one row each, downloaded and stored, or
/// (--offline) as stored.
void addQuoteCommand(CLI::App& app, CliAction& action);

}  // namespace zorvik
