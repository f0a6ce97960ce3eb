/*
 * Checks that a StoreUseMarker built for a store path writes a marker file named after that store
 * and this process id, and that it reports an unclean exit only when it finds a leftover marker of
 * the same store whose process has ended. It must also remove that leftover once it is reported,
 * let forgetUncleanExit clear the flag, and delete its own marker when it is destroyed.
 */
#include "barstore/use_marker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t endedProcess() {
    // The child exits at once and is reaped here, so the returned id names no running process.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(StoreUseMarker, AMarkerOfAnEndedProcessTellsOfAnUncleanExit) {
    const struct {
        const char* name;
        std::string leftBehind;  ///< a marker file found beside the store; empty: none
        bool unclean;
    } cases[] = {
        {"a clean close before", "", false},
        {"a process that ended without closing", "bars.db.in-use-" + std::to_string(endedProcess()), true},
        {"a copy that still runs", "bars.db.in-use-" + std::to_string(::getppid()), false},
        {"another store's marker", "other.db.in-use-" + std::to_string(endedProcess()), false},
        {"a name that is no process", "bars.db.in-use-x12", false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path store = folder.path() / "bars.db";
        // The leftover marker is an empty file, and the cases differ only in its name.
        if (!c.leftBehind.empty()) std::ofstream(folder.path() / c.leftBehind);
        const fs::path own = folder.path() / ("bars.db.in-use-" + std::to_string(::getpid()));
        {
            // The inner scope destroys the marker before the check below that its own file is
            // gone.
            StoreUseMarker marker(store);
            EXPECT_EQ(marker.foundUncleanExit(), c.unclean) << c.name;
            EXPECT_TRUE(fs::exists(own)) << c.name;
            marker.forgetUncleanExit();
            EXPECT_FALSE(marker.foundUncleanExit()) << c.name;
            if (!c.leftBehind.empty()) {
                // The marker of an ended process is removed once it is reported. A live parent's
                // marker, another store's marker and a name with no process id all stay.
                EXPECT_EQ(fs::exists(folder.path() / c.leftBehind), !c.unclean) << c.name;
            }
        }
        EXPECT_FALSE(fs::exists(own)) << c.name << ": a clean close leaves no marker";
    }
}

}  // namespace
}  // namespace zorvik
