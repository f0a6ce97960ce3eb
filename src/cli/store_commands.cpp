/*
 * Registers the "store" subcommand and its "export" child with CLI11. Parsing only chooses which
 * closure goes into action; the store is opened later, when the caller runs it. listStore prints
 * the store's summary as CSV, and export prints one series read through storedBars.
 */
#include "store_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli_period.h"
#include "csv_output.h"
#include "period_option.h"
#include "print_text.h"
#include "store_access.h"
#include "symbol_check.h"

namespace zorvik {
namespace {

ExitStatus listStore() {
    StoreToRead opened = openStoreToRead();
    if (!opened.store) {
        // A missing store prints storeCsv of an empty list. A store that could not be opened gives
        // Failed, because openStoreToRead already said why.
        return opened.missing ? printText(storeCsv({})) : ExitStatus::Failed;
    }
    auto series = opened.store->summary();
    // Read before keepStoreSound, which may replace the store.
    const std::string failure = opened.store->lastFailure();
    keepStoreSound(opened.store);
    if (!series) return failWith(ExitStatus::Failed, "cannot read the bar store: " + failure);
    return printText(storeCsv(*series));
}

}  // namespace

void addStoreCommands(CLI::App& app, CliAction& action) {
    CLI::App* store = app.add_subcommand(
        "store", "list what the bar store holds as CSV: symbol,period,bars,oldest,newest,last_refresh");
    // Zero or one child subcommand.
    store->require_subcommand(0, 1);
    store->callback([store, &action] {
        // listStore is set only when no child was named, so an action chosen by export is never
        // overwritten.
        if (store->get_subcommands().empty()) action = listStore;
    });

    struct ExportRequest {
        std::string symbol;
        CliPeriod period;
    };
    // Held in a shared_ptr because the option binds to its fields and the callbacks run after this
    // function returns; both lambdas keep it alive.
    auto exportRequest = std::make_shared<ExportRequest>();
    CLI::App* exportCommand = store->add_subcommand(
        "export", "print every stored bar of one security and period as CSV, as bars does");
    exportCommand->add_option("--symbol", exportRequest->symbol, "the security, e.g. sh000001")
        ->type_name("SYMBOL")
        ->required()
        ->check(marketSymbolCheck());
    addPeriodOption(*exportCommand, exportRequest->period);
    exportCommand->callback([exportRequest, &action] {
        action = [exportRequest] {
            // No count means every stored bar of the series.
            auto bars = storedBars(exportRequest->symbol, exportRequest->period, std::nullopt);
            return bars ? printText(barsCsv(*bars)) : ExitStatus::Failed;
        };
    });
}

}  // namespace zorvik
