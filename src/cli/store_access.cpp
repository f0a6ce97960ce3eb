/*
 * Opens the bar store for the command-line commands and turns whatever happened to it into
 * one-line notes on standard error. openingNote phrases the outcome of an opening.
 * openStoreToRefresh opens or creates the file. openStoreToRead never creates a missing one.
 * storedBars reads one series through openStoreToRead. keepStoreSound runs after a read, reporting
 * dropped series and swapping a damaged store for a new one.
 */
#include "store_access.h"

#include <system_error>

#include "cli_settings.h"
#include "exit_status.h"
#include "market/older_page.h"

namespace zorvik {
namespace {

// The one line that says what became of the store file, when anything but
// opening it went on; empty when it opened.
std::string openingNote(const StoreOpening& opening, const std::filesystem::path& path) {
    // Opened and Created give an empty text, and the callers test for empty before they note
    // anything.
    switch (opening.outcome) {
        case StoreOpenOutcome::Opened:
        case StoreOpenOutcome::Created:
            return {};
        case StoreOpenOutcome::ReplacedDamaged:
            return "the bar store " + path.string() + " was damaged (" + opening.reason +
                   "); it was moved to " + opening.movedAside.string() + " and a new one made";
        case StoreOpenOutcome::ReadOnly:
            return "the bar store " + path.string() + " cannot be written (" + opening.reason +
                   "); it is only read";
        case StoreOpenOutcome::NewerSchema:
            return "the bar store " + path.string() + " belongs to a newer version of the program (" +
                   opening.reason + ") and is left as it is";
        case StoreOpenOutcome::CannotOpen:
            return "cannot open the bar store " + path.string() + " (" + opening.reason + ")";
    }
    // Reached only for a value outside the listed cases; the empty text keeps callers silent.
    return {};
}

}  // namespace

void keepStoreSound(std::unique_ptr<BarStore>& store) {
    // With no store open there is nothing to check, and the pointer stays null.
    if (!store) return;
    // Each dropped series gives its own note.
    for (const DroppedSeries& dropped : store->takeDropped()) {
        note("the stored " + std::string(periodKey(dropped.period)) + " bars of " + dropped.symbol +
             " held a row that cannot be right; they were deleted and are downloaded again at the next "
             "refresh");
    }
    // A replacement the store made by itself is reported in the same words as one made at opening.
    if (std::optional<StoreOpening> replaced = store->takeReplacement())
        note(openingNote(*replaced, barStorePath()));
    if (!store->damaged()) return;
    // The failure text is read first because the next line moves the store into replaceDamaged,
    // leaving this pointer empty.
    const std::string damage = store->lastFailure();
    StoreOpening opening = BarStore::replaceDamaged(std::move(store), damage);
    const std::string said = openingNote(opening, barStorePath());
    if (!said.empty()) note(said);
    // Whatever replaceDamaged hands back, possibly null, becomes the caller's store.
    store = std::move(opening.store);
}

std::unique_ptr<BarStore> openStoreToRefresh() {
    const std::filesystem::path path = barStorePath();
    StoreOpening opening = BarStore::open(path);
    const std::string said = openingNote(opening, path);
    if (!opening.store) {
        // Without a store the note always ends by saying the bars are not stored, and null is
        // returned.
        note(said + "; the bars are not stored");
    } else if (!said.empty()) {
        note(said);
    }
    return std::move(opening.store);
}

StoreToRead openStoreToRead() {
    const std::filesystem::path path = barStorePath();
    std::error_code error;
    // Reading must not leave an empty store behind where there was none.
    if (!std::filesystem::exists(path, error) && !error) return StoreToRead{nullptr, true};
    StoreOpening opening = BarStore::open(path);
    const std::string said = openingNote(opening, path);
    if (!said.empty()) note(said);
    // missing stays false even when opening fails, so callers can tell "nothing stored" from
    // "store could not be had".
    return StoreToRead{std::move(opening.store), false};
}

std::optional<BarTable> storedBars(const std::string& symbol, const CliPeriod& period,
                                   std::optional<int> count, const std::optional<DateTime>& end) {
    // Built up front for the missing-store and empty-result cases; " up to <date>" is added only
    // when end is given.
    const std::string none = "no " + period.name + " bars of " + symbol + " are stored" +
                             (end ? " up to " + serviceDateText(*end) : "");
    StoreToRead opened = openStoreToRead();
    if (!opened.store) {
        // Only a missing file earns a note here; an opening failure was already noted by
        // openStoreToRead.
        if (opened.missing)
            failWith(ExitStatus::Failed, none + " (there is no " + barStorePath().string() + ")");
        return std::nullopt;
    }
    // With a count, the newest count bars up to end; without one, the whole series, and end is
    // then ignored.
    std::optional<BarTable> bars = count ? opened.store->ending(symbol, period.stored, end, *count)
                                         : opened.store->exportBars(symbol, period.stored);
    // Captured before keepStoreSound, which may replace the store and with it the failure text.
    const std::string failure = opened.store->lastFailure();
    keepStoreSound(opened.store);
    if (!bars) {
        failWith(ExitStatus::Failed, "cannot read the bar store: " + failure);
        return std::nullopt;
    }
    // An empty table fails with the same text as "none stored".
    if (bars->rows.empty()) {
        failWith(ExitStatus::Failed, none);
        return std::nullopt;
    }
    return bars;
}

}  // namespace zorvik
