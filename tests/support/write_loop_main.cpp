// Rewrites one data file for ever, alternating between its two versions
// (version 1 first), through the program's own writer, until it is killed.
// Usage: write_loop my.txt|dmjx.txt|snapshot DATA_FOLDER
// Prints one line "writing" once both versions are ready and the loop starts.

#include <cstdio>

#include "support/qt_file_versions.h"

int main(int argc, char* argv[]) {
    if (argc != 3 || !zorvik::rewrittenFileNamed(argv[1])) {
        std::fprintf(stderr, "usage: write_loop my.txt|dmjx.txt|snapshot DATA_FOLDER\n");
        return 2;
    }
    const zorvik::FileVersions versions(*zorvik::rewrittenFileNamed(argv[1]), argv[2]);
    std::printf("writing\n");
    std::fflush(stdout);
    for (int version = 1;; version = 1 - version) {
        if (auto failure = versions.write(version)) {
            std::fprintf(stderr, "write_loop: %s\n", failure->c_str());
            return 1;
        }
    }
}
