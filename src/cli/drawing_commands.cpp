/*
 * Adds the drawings command with list, export and import beneath it, exactly one of which must be
 * chosen. list and export share one symbol string and read the stored drawings through
 * storedDrawings, printing them as lines or as JSON. import reads a JSON file, with --replace
 * removes the stored drawings of the file's symbol, and adds the file's drawings in a single
 * applyDrawings change. Each callback only stores its run in action, which the tool runs once
 * parsing has succeeded.
 */
#include "drawing_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "barstore/bar_store.h"
#include "drawing_lines.h"
#include "drawings/drawing_kind.h"
#include "drawings/drawings_json.h"
#include "print_text.h"
#include "storage/atomic_file.h"
#include "store_access.h"
#include "symbol_check.h"

namespace zorvik {
namespace {

/// The stored drawings of `symbol`; none when there is no store file.
std::optional<std::vector<Drawing>> storedDrawings(const std::string& symbol) {
    StoreToRead opened = openStoreToRead();
    // A missing store file counts as no drawings, not as a failure; any other failure to open
    // gives nothing, and no note is written here.
    if (!opened.store) {
        if (opened.missing) return std::vector<Drawing>{};
        return std::nullopt;
    }
    auto drawings = opened.store->drawings(symbol);
    // Taken before keepStoreSound is handed the store, so the text is the one the drawings query
    // left.
    const std::string failure = opened.store->lastFailure();
    keepStoreSound(opened.store);
    if (!drawings) note("cannot read the bar store: " + failure);
    return drawings;
}

ExitStatus importDrawings(const std::string& file, bool replace) {
    const std::optional<std::string> text = readWholeFile(file);
    // An unreadable or malformed file is a usage error with status 2, and it is found before the
    // store is opened, so a bad file never touches the store.
    if (!text) return failWith(ExitStatus::UsageError, "cannot read " + file);
    const DrawingsReading reading = readDrawingsJson(*text);
    if (!reading.file)
        return failWith(ExitStatus::UsageError, file + ": " + reading.error + "; nothing imported");
    std::unique_ptr<BarStore> store = openStoreToRefresh();
    // A store that cannot be opened fails without a further message here.
    if (!store) return ExitStatus::Failed;
    DrawingChange change;
    std::size_t replaced = 0;
    if (replace) {
        // The drawings replaced are those of the symbol named inside the file; import takes no
        // symbol on the command line.
        const auto stored = store->drawings(reading.file->symbol);
        if (!stored)
            return failWith(ExitStatus::Failed, "cannot read the bar store: " + store->lastFailure());
        // Each stored drawing becomes an edit from it to nothing, a removal, placed ahead of the
        // additions. With 3 stored and 2 in the file, the change holds 5 edits and the output is
        // "SYMBOL: 2 imported, 3 replaced".
        for (const Drawing& drawing : *stored) change.edits.push_back({drawing, std::nullopt});
        replaced = stored->size();
    }
    // Each imported drawing is an edit from nothing to the drawing, an addition, and all edits go
    // through one applyDrawings call.
    for (const Drawing& drawing : reading.file->drawings) change.edits.push_back({std::nullopt, drawing});
    const bool stored = store->applyDrawings(change);
    const std::string failure = store->lastFailure();
    keepStoreSound(store);
    if (!stored) return failWith(ExitStatus::Failed, "cannot write the bar store: " + failure);
    std::string said =
        reading.file->symbol + ": " + std::to_string(reading.file->drawings.size()) + " imported";
    if (replace) said += ", " + std::to_string(replaced) + " replaced";
    return printText(said + "\n");
}

}  // namespace

void addDrawingCommands(CLI::App& app, CliAction& action) {
    CLI::App* drawings = app.add_subcommand("drawings", "list, export and import the drawings of a security");
    drawings->require_subcommand(1);

    // Shared by list and export; only one of them is chosen in a run, so they never fill it at
    // once.
    auto symbol = std::make_shared<std::string>();
    CLI::App* list = drawings->add_subcommand(
        "list",
        "one line per drawing: id, kind, family, points (time price; ...), colour, width, solid or dashed, "
        "locked or not, text");
    list->add_option("SYMBOL", *symbol, "the security, e.g. sh600000")
        ->required()
        ->check(marketSymbolCheck());
    list->callback([symbol, &action] {
        action = [symbol] {
            const auto stored = storedDrawings(*symbol);
            return stored ? printText(drawingLines(*stored)) : ExitStatus::Failed;
        };
    });

    CLI::App* exportCommand =
        drawings->add_subcommand("export", "print the drawings of a security as JSON (the exchange format)");
    exportCommand->add_option("SYMBOL", *symbol, "the security, e.g. sh600000")
        ->required()
        ->check(marketSymbolCheck());
    exportCommand->callback([symbol, &action] {
        action = [symbol] {
            const auto stored = storedDrawings(*symbol);
            return stored ? printText(drawingsJson(*symbol, *stored)) : ExitStatus::Failed;
        };
    });

    // Held in shared pointers so the values CLI11 fills during parsing outlive this function and
    // reach the stored action.
    auto file = std::make_shared<std::string>();
    auto replace = std::make_shared<bool>(false);
    CLI::App* import = drawings->add_subcommand(
        "import", "add the drawings of a JSON file to its security; a file with any fault stores nothing");
    import->add_option("FILE", *file, "the JSON file")->required();
    import->add_flag("--replace", *replace, "replace the drawings stored for the security");
    import->callback([file, replace, &action] { action = [file, replace] { return importDrawings(*file, *replace);
};
}  // namespace zorvik
);
}

}  // namespace zorvik
