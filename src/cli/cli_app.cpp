#include "cli_app.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "alert_commands.h"
#include "backfill_command.h"
#include "bar_commands.h"
#include "cli_action.h"
#include "drawing_commands.h"
#include "quote_command.h"
#include "scan_command.h"
#include "store_commands.h"
#include "zorvik_version.h"

namespace zorvik {
namespace {

constexpr const char* kStatusFooter = "Exit status: 0 done, 1 no data or a failed download, 2 a usage error.";

/// The tool with every subcommand; parsing it stores the chosen one's run in action.
std::unique_ptr<CLI::App> makeCliApp(CliAction& action) {
    auto app = std::make_unique<CLI::App>(
        "Bars and trend tables of Shanghai and Shenzhen securities as CSV, from the market services through "
        "the "
        "local bar store or from a saved reply.",
        "zorvik-cli");
    app->set_version_flag("--version", "zorvik-cli " ZORVIK_VERSION, "print the version and exit");
    app->set_help_flag("-h,--help", "print this help and exit");
    app->footer(kStatusFooter);
    // Subcommands made after this pass options they do not know to the tool,
    // so "zorvik-cli bars --version" prints the version.
    app->fallthrough();
    app->require_subcommand(1);

    addBarCommands(*app, action);
    addStoreCommands(*app, action);
    addBackfillCommand(*app, action);
    addScanCommand(*app, action);
    addQuoteCommand(*app, action);
    addDrawingCommands(*app, action);
    addAlertCommands(*app, action);
    return app;
}

/// The chain of chosen commands: the tool, then each subcommand the command line named.
std::vector<const CLI::App*> chosenCommands(const CLI::App& app) {
    std::vector<const CLI::App*> chain{&app};
    while (!chain.back()->get_subcommands().empty()) chain.push_back(chain.back()->get_subcommands().front());
    return chain;
}

/// "zorvik-cli bars" when the command line chose the bars subcommand.
std::string commandPath(const CLI::App& app) {
    std::string path;
    for (const CLI::App* command : chosenCommands(app)) {
        if (!path.empty()) path += ' ';
        path += command->get_name();
    }
    return path;
}

/// True when -h or --help stands on the command line, whatever else is wrong with it.
bool helpAsked(const CLI::App& app) {
    for (const CLI::App* command : chosenCommands(app)) {
        if (command->get_help_ptr() != nullptr && command->get_help_ptr()->count() > 0) return true;
    }
    return false;
}

/// The one-line complaint about a command line that did not parse.
std::string usageErrorText(const CLI::App& app, const CLI::ParseError& error) {
    const std::string hint = " (see " + commandPath(app) + " --help)";
    // A mistyped first word chooses no subcommand, and CLI11 would only ask for one.
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty()) {
        const bool option = rest.front().rfind('-', 0) == 0;
        return std::string(option ? "unknown option \"" : "unknown command \"") + rest.front() + '"' + hint;
    }
    return error.what() + hint;
}

}  // namespace

int runCli(int argc, const char* const* argv) {
    CliAction action;
    auto app = makeCliApp(action);
    try {
        app->parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version are "errors" with code 0 that print on stdout.
        if (error.get_exit_code() == 0) return app->exit(error);
        // CLI11 checks option values before it looks for help; asking for help should still get it.
        if (helpAsked(*app)) {
            std::cout << app->help();
            return static_cast<int>(ExitStatus::Done);
        }
        // CLI11's own codes (100 and up) all mean the command line was wrong.
        return static_cast<int>(failWith(ExitStatus::UsageError, usageErrorText(*app, error)));
    }
    return static_cast<int>(action());
}

}  // namespace zorvik
