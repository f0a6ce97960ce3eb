/*
 * Registers the CLI11 subcommands alert add, list, remove and check. Each callback only stores a
 * closure in `action`, and that closure runs after parsing. The closures capture option values
 * held by shared_ptr, so the values outlive this registration. Adding opens the store for refresh,
 * gets the last known quote, and adds a price or trend alert through an AlertBook whose callback
 * writes each change to the store. Listing prints the alerts as CSV, removing deletes an alert by
 * id, and checking is handed to runAlertCheck.
 */
#include "alert_commands.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "alert_check.h"
#include "alerts/alert_book.h"
#include "alerts/alert_text.h"
#include "cli_settings.h"
#include "csv_output.h"
#include "market/curl_fetcher.h"
#include "print_text.h"
#include "quotes/quote_reader.h"
#include "quotes/quote_refresh.h"
#include "store_access.h"
#include "symbol_check.h"

namespace zorvik {
namespace {

// The options of alert add. The excludes below allow at most one of above, below and trend, and
// the add callback requires at least one.
struct AlertAddRequest {
    std::string symbol;
    std::optional<double> above;
    std::optional<double> below;
    std::optional<std::string> trend;
    bool offline = false;
};

UnixSeconds alertAddNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The last known quote of `symbol`: downloaded now (and stored), or the
// stored one when offline or the download fails. `unknown` is set when the
// quote service says it does not list the symbol.
std::optional<Quote> lastKnownQuote(BarStore& store, const std::string& symbol, bool offline, bool& unknown) {
    // The symbol alone forms the batch, both for the download and for the stored lookup.
    const std::vector<std::string> asked{symbol};
    if (!offline) {
        CurlFetcher fetcher;
        const std::atomic<bool> never{false};
        const FetchReply reply = fetchQuotes(fetcher, cliSettings().quoteUrl, asked, never);
        if (reply.failure == FetchFailure::None) {
            QuoteReply read = readQuotes(reply.text, asked);
            // An unlisted symbol ends here with no fallback to a stored quote, so addAlert refuses
            // it.
            unknown = !read.unknown.empty();
            if (unknown) return std::nullopt;
            // A readable reply with no quote, or a failed fetch, falls through to the note and
            // then to the stored quote.
            if (!read.quotes.empty()) {
                // A storing failure is only noted; the downloaded quote is still used.
                if (!store.storeQuotes(read.quotes))
                    note("the quote could not be stored: " + store.lastFailure());
                return read.quotes.front();
            }
        }
        note(symbol + ": no quote downloaded; the stored one is the first observation");
    }
    const auto stored = store.storedQuotes(asked);
    // A failed read and an empty result both give nullopt, and the alert is then added without a
    // quote.
    if (stored && !stored->empty()) return stored->front();
    return std::nullopt;
}

ExitStatus addAlert(const AlertAddRequest& request) {
    std::unique_ptr<BarStore> store = openStoreToRefresh();
    if (!store) return ExitStatus::Failed;
    const auto alerts = store->alerts();
    if (!alerts) return failWith(ExitStatus::Failed, "cannot read the bar store: " + store->lastFailure());
    std::string failure;
    // Keeps the store's failure text from a refused write so it can be appended in brackets to the
    // outcome message.
    AlertBook book(*alerts, [&](AlertChange& change) {
        const bool written = store->applyAlertChange(change);
        if (!written) failure = store->lastFailure();
        return written;
    });
    bool unknown = false;
    const std::optional<Quote> quote = lastKnownQuote(*store, request.symbol, request.offline, unknown);
    if (unknown) {
        // Handles the store before leaving on this early refusal too.
        keepStoreSound(store);
        return failWith(ExitStatus::Failed,
                        request.symbol + ": the quote service does not list it; no alert set");
    }
    const UnixSeconds now = alertAddNow();
    AlertOutcome outcome;
    if (request.trend) {
        // Checked by the option's validator already.
        const AlertPeriods periods = *parseAlertPeriods(*request.trend);
        outcome =
            book.addTrend(request.symbol, quote ? quote->name : std::string{}, periods, TrendSubjects{}, now);
    } else {
        // When no trend is given, the add callback guarantees that above or below is set, and the
        // excludes forbid both being set. So below is read only when above is empty.
        const AlertKind kind = request.above ? AlertKind::Above : AlertKind::Below;
        outcome =
            book.addPrice(request.symbol, kind, request.above ? *request.above : *request.below, quote, now);
    }
    keepStoreSound(store);
    if (!outcome.done)
        return failWith(ExitStatus::Failed, outcome.message + (failure.empty() ? "" : " (" + failure + ")"));
    // The new alert is looked up by the id the outcome carries, so that what is printed comes from
    // the book.
    const Alert& set = *book.find(outcome.id);
    return printText("alert " + std::to_string(set.id) + " set: " + set.symbol + " " + alertCondition(set) +
                     "\n");
}

std::string alertState(const Alert& alert) {
    // Disabled takes precedence over armed: a disabled alert shows "disabled" whatever its armed
    // flag.
    if (!alert.enabled) return "disabled";
    return alert.armed ? "armed" : "waiting";
}

std::string alertListText(const std::vector<Alert>& alerts) {
    std::string text = "id,symbol,name,condition,state,last_fired\n";
    for (const Alert& alert : alerts) {
        // Name and condition go through csvField; id, symbol and state are written as they are.
        text += std::to_string(alert.id) + ',' + alert.symbol + ',' + csvField(alert.name) + ',' +
                csvField(alertCondition(alert)) + ',' + alertState(alert) + ',' +
                (alert.lastFired ? alertTimeText(alert.lastFired->at) : "") + '\n';
    }
    return text;
}

ExitStatus listAlerts() {
    StoreToRead opened = openStoreToRead();
    // A missing store is not an error: only the header is printed.
    if (opened.missing) return printText(alertListText({}));
    if (!opened.store) return ExitStatus::Failed;
    const auto alerts = opened.store->alerts();
    // The failure text is read before keepStoreSound is handed the store, so the message reflects
    // the failed read.
    const std::string failure = opened.store->lastFailure();
    keepStoreSound(opened.store);
    if (!alerts) return failWith(ExitStatus::Failed, "cannot read the bar store: " + failure);
    return printText(alertListText(*alerts));
}

ExitStatus removeAlert(std::int64_t id) {
    std::unique_ptr<BarStore> store = openStoreToRefresh();
    if (!store) return ExitStatus::Failed;
    const auto alerts = store->alerts();
    if (!alerts) return failWith(ExitStatus::Failed, "cannot read the bar store: " + store->lastFailure());
    // The callback reports only whether the write succeeded; the failure text is read afterwards
    // from the store.
    AlertBook book(*alerts, [&](AlertChange& change) { return store->applyAlertChange(change); });
    const AlertOutcome outcome = book.remove(id);
    // Read whatever the outcome, and used only in neither message below.
    const std::string failure = store->lastFailure();
    keepStoreSound(store);
    if (!outcome.done)
        return failWith(ExitStatus::Failed, "alert " + std::to_string(id) + ": " + outcome.message);
    return printText("alert " + std::to_string(id) + " removed\n");
}

}  // namespace

void addAlertCommands(CLI::App& app, CliAction& action) {
    CLI::App* alert = app.add_subcommand("alert", "set, list, remove and check price and trend alerts");
    // Exactly one of add, list, remove or check must follow alert.
    alert->require_subcommand(1);

    // Held by shared_ptr so that the bound options and the deferred action both outlive this
    // function.
    auto request = std::make_shared<AlertAddRequest>();
    CLI::App* add = alert->add_subcommand(
        "add", "set an alert on a security: a price crossing a level, or a trend turning on a completed bar");
    add->add_option("SYMBOL", request->symbol, "the security, e.g. sh600000")
        ->required()
        ->check(marketSymbolCheck());
    // The empty description keeps the validator's own text out of the help lines of --above and
    // --below.
    const auto positive = CLI::PositiveNumber.description("");
    CLI::Option* above =
        add->add_option("--above", request->above, "fire when the price crosses L upwards (上穿)")
            ->type_name("L")
            ->check(positive);
    CLI::Option* below =
        add->add_option("--below", request->below, "fire when the price crosses L downwards (下穿)")
            ->type_name("L")
            ->check(positive);
    CLI::Option* trend =
        add->add_option("--trend", request->trend,
                        "fire when the main or secondary trend of a period, or the vote majority, turns")
            ->type_name("PERIODS")
            ->check(CLI::Validator(
                [](const std::string& value) {
                    // For a CLI11 validator an empty string means the value is accepted; any other
                    // string is the error shown.
                    return parseAlertPeriods(value) ? std::string{}
                                                    : "PERIODS is a list of 30m, 60m and day, e.g. 30m,day";
                },
                ""));
    // Together with the next line, this makes each pair of --above, --below and --trend mutually
    // exclusive.
    above->excludes(below)->excludes(trend);
    below->excludes(trend);
    add->add_flag("--offline", request->offline,
                  "take the stored quote as the first observation; download nothing");
    add->footer(
        "A level the last known price is already past (above it for --above) is refused: it could never be "
        "crossed. Exit status: 0 set; 1 refused or the store cannot be written; 2 a usage error.");
    // Runs after parsing; the excludes cannot demand one option, so naming none is rejected here
    // as a usage error.
    add->callback([request, &action] {
        if (!request->above && !request->below && !request->trend)
            throw CLI::ValidationError("alert add", "name one of --above, --below or --trend");
        // Captures the shared_ptr by value, so the request stays alive until the action runs.
        action = [request] { return addAlert(*request); };
    });

    CLI::App* list =
        alert->add_subcommand("list", "print every alert as CSV: id,symbol,name,condition,state,last_fired");
    list->callback([&action] { action = listAlerts; });

    // Shared like the add request, so the id bound by the option is still there when the deferred
    // remove runs.
    auto id = std::make_shared<std::int64_t>(0);
    CLI::App* remove = alert->add_subcommand("remove", "remove an alert; what it fired stays in the record");
    remove->add_option("ID", *id, "the alert's id, as alert list prints it")
        ->required()
        ->check(CLI::PositiveNumber);
    remove->callback([id, &action] { action = [id] { return removeAlert(*id); }; });

    auto offline = std::make_shared<bool>(false);
    CLI::App* check = alert->add_subcommand(
        "check", "check every alert once and print what fired: the summary, then the details indented");
    // Bound through the shared flag, so the action reads the parsed value when it runs.
    check->add_flag("--offline", *offline, "against the stored quotes and bars; download nothing");
    check->footer(
        "What fires is recorded with the alert, so the next check does not print it again. Exit status: 0 "
        "nothing fired; 3 something fired; 1 a download or the store failed; 2 a usage error.");
    check->callback([offline, &action] { action = [offline] { return runAlertCheck(*offline); }; });
}

}  // namespace zorvik
