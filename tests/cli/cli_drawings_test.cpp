// The command line on the drawings of the bar store: import a JSON file,
// list and export what is stored, and refuse a file with any fault,
// storing nothing of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;
using test::lines;

// Two drawings that exercise the defaults. The segment has no family, no text and a date-only
// first point, and it lists as "adjusted" with an empty text. The text drawing has no color, and
// it lists as "#00ffff". Its JSON "\t" is a real tab, which the list prints as backslash-t.
const std::string kTwoDrawings =
    R"({"symbol": "sh600000", "drawings": [)"
    R"({"kind": "segment", "points": [{"time": "2025-01-10", "price": 10.52}, {"time": "2025-02-14 14:30", "price": 11.2}],)"
    R"( "color": "#ffff00", "width": 1, "dashed": false, "locked": false},)"
    R"( {"kind": "text", "family": "minute", "points": [{"time": "2025-03-03 10:30", "price": 9.9}], "text": "止损\t位",)"
    R"( "width": 2, "dashed": true, "locked": true}]})";

class CliDrawings : public ::testing::Test {
protected:
    ProcessResult run(const std::vector<std::string>& args) const {
        // Every run in a test points ZORVIK_DATA_DIR at the fixture's folder, so the runs share
        // one store. Without this, runCli would give each run a fresh empty folder.
        return test::runCli(args, {{"ZORVIK_DATA_DIR", m_dataDir.path().string()}});
    }

    // Writes the text byte for byte and replaces any earlier file of that name.
    fs::path file(const std::string& name, const std::string& text) const {
        const fs::path path = m_files.path() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the CLI reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The folder that holds the store, kept apart from the input files so that nothing written
    // there counts as stored data.
    TempFolder m_dataDir;
    TempFolder m_files;
};

TEST_F(CliDrawings, ImportListExportAndReplace) {
    ProcessResult imported = run({"drawings", "import", file("two.json", kTwoDrawings).string()});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(imported.out, "sh600000: 2 imported\n");

    const ProcessResult listed = run({"drawings", "list", "sh600000"});
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    EXPECT_EQ(
        lines(listed.out),
        (std::vector<std::string>{
            "1\tsegment\tadjusted\t2025-01-10 10.52; 2025-02-14 14:30 11.2\t#ffff00\t1\tsolid\tunlocked\t",
            "2\ttext\tminute\t2025-03-03 10:30 9.9\t#00ffff\t2\tdashed\tlocked\t止损\\t位"}));
    // A symbol with nothing stored lists nothing and fails no check.
    EXPECT_EQ(run({"drawings", "list", "sz000001"}).out, "");

    const ProcessResult exported = run({"drawings", "export", "sh600000"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(
        exported.out,
        "{\"symbol\": \"sh600000\", \"drawings\": [\n"
        "  {\"kind\": \"segment\", \"points\": [{\"time\": \"2025-01-10\", \"price\": 10.52}, {\"time\": "
        "\"2025-02-14 14:30\", \"price\": 11.2}], \"color\": \"#ffff00\", \"width\": 1, \"dashed\": false, "
        "\"locked\": false},\n"
        "  {\"kind\": \"text\", \"family\": \"minute\", \"points\": [{\"time\": \"2025-03-03 10:30\", "
        "\"price\": "
        "9.9}], \"color\": \"#00ffff\", \"width\": 2, \"dashed\": true, \"locked\": true, \"text\": "
        "\"止损\\u0009位\"}\n]}\n");

    // The export imported again adds the same two; --replace leaves only the file's.
    const fs::path again = file("again.json", exported.out);
    ASSERT_EQ(run({"drawings", "import", again.string()}).exitStatus, 0);
    // Import without --replace appends: 2 stored plus 2 imported gives 4 lines.
    EXPECT_EQ(lines(run({"drawings", "list", "sh600000"}).out).size(), 4u);
    const ProcessResult replaced = run({"drawings", "import", "--replace", again.string()});
    ASSERT_EQ(replaced.exitStatus, 0) << replaced.err;
    // The replaced count is what was stored before, here 4, not the number imported.
    EXPECT_EQ(replaced.out, "sh600000: 2 imported, 4 replaced\n");
    EXPECT_EQ(run({"drawings", "export", "sh600000"}).out, exported.out);
}

// One refused input: the file name to write, its JSON, and a piece of the message expected on
// standard error.
struct Refused {
    const char* name;
    std::string json;
    std::string message;
};

// Each file is refused with status 2 and a line naming what is wrong, and
// the store keeps exactly what it had: one level stored before.
TEST_F(CliDrawings, AFileWithAnyFaultStoresNothing) {
    const std::string level =
        R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 10}]}]})";
    ASSERT_EQ(run({"drawings", "import", file("level.json", level).string()}).exitStatus, 0);
    // The export of the single stored level. Every refused import below must leave the export
    // equal to this.
    const std::string before = run({"drawings", "export", "sh600000"}).out;
    const std::string good = R"({"kind": "level", "points": [{"time": "2025-01-10", "price": 11}]})";
    // Several files put a valid drawing before the faulty one, so the check also shows that
    // drawings before the fault are not stored. Drawings and points are numbered from 1 in the
    // messages.
    const std::vector<Refused> cases = {
        {"unknown.json",
         R"({"symbol": "sh600000", "drawings": [)" + good + R"(, {"kind": "arc", "points": []}]})",
         "drawing 2: unknown kind \"arc\""},
        {"points.json",
         R"({"symbol": "sh600000", "drawings": [)" + good +
             R"(, {"kind": "ray", "points": [{"time": "2025-01-10", "price": 1}]}]})",
         "drawing 2: a ray has 2 point(s), not 1"},
        {"time.json",
         R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "10/01/2025", "price": 1}]}]})",
         "drawing 1: point 1: bad time"},
        {"price.json",
         R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 0}]}]})",
         "drawing 1: point 1: bad price"},
        {"symbol.json", R"({"symbol": "600000", "drawings": [)" + good + "]}",
         "no symbol of \"sh\" or \"sz\" and six digits"},
        {"truncated.json", R"({"symbol": "sh600000", "drawings": [)" + good,
         "not JSON: line 1: unexpected end of text"},
    };
    for (const Refused& c : cases) {
        // With --replace, a refused file must not clear the stored level either.
        for (bool replace : {false, true}) {
            std::vector<std::string> args{"drawings", "import", file(c.name, c.json).string()};
            if (replace) args.push_back("--replace");
            const ProcessResult result = run(args);
            EXPECT_EQ(result.exitStatus, 2) << c.name;
            EXPECT_EQ(result.out, "") << c.name;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
            EXPECT_NE(result.err.find("nothing imported"), std::string::npos) << c.name << ": " << result.err;
            // The export shows the store's whole content for the symbol, so comparing it proves
            // nothing was added or removed.
            EXPECT_EQ(run({"drawings", "export", "sh600000"}).out, before) << c.name;
        }
    }
    // A file that does not exist is refused with status 2 as well.
    const ProcessResult missing = run({"drawings", "import", (m_files.path() / "none.json").string()});
    EXPECT_EQ(missing.exitStatus, 2);
    // A symbol with five digits is refused with status 2 before any listing.
    EXPECT_EQ(run({"drawings", "list", "sh60000"}).exitStatus, 2);
}

}  // namespace
}  // namespace zorvik
