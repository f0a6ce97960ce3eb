#pragma once

#include "cli_action.h"

namespace CLI {
class App;
}

namespace zorvik {

/// Adds the subcommand "backfill": --symbol S --period P (day, week or month)
/// [--years N] pages the stored series back in time from the day-bar
/// service, a page at a time, until it reaches N years before its newest
/// bar or the series' start, and prints what is then stored.
void addBackfillCommand(CLI::App& app, CliAction& action);

}  // namespace zorvik
