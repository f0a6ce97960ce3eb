#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_folder.h"

namespace zorvik::test {

/// Runs the built zorvik-cli with args and extra environment variables.
/// Without ZORVIK_DATA_DIR among them the run gets an empty data folder of
/// its own, so that no run leaves a bar store in the build tree or reads
/// what another left there.
inline ProcessResult runCli(std::vector<std::string> args,
                            std::map<std::string, std::string> environment = {}) {
    args.insert(args.begin(), ZORVIK_CLI);
    if (environment.count("ZORVIK_DATA_DIR") > 0) return runProcess(args, environment);
    const TempFolder dataDir;
    environment["ZORVIK_DATA_DIR"] = dataDir.path().string();
    return runProcess(args, environment);
}

/// The environment of a run against the stand-in market at `baseUrl` (both
/// services) on the data folder `dataDir`.
inline std::map<std::string, std::string> marketEnvironment(const std::string& baseUrl,
                                                            const std::string& dataDir) {
    return {{"ZORVIK_SINA_URL", baseUrl}, {"ZORVIK_TENCENT_URL", baseUrl}, {"ZORVIK_DATA_DIR", dataDir}};
}

/// The lines of text, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

/// The data lines of a CSV table without their row numbers, so that rows of
/// tables that start at different bars can be compared.
inline std::vector<std::string> rowsWithoutNumbers(const std::string& csv) {
    std::vector<std::string> rows;
    const std::vector<std::string> all = lines(csv);
    for (std::size_t i = 1; i < all.size(); ++i) rows.push_back(all[i].substr(all[i].find(',')));
    return rows;
}

/// The comma-separated fields of a CSV line, empty ones included ("a,,b," has four).
inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result(1);
    for (char c : line) {
        if (c == ',') {
            result.emplace_back();
        } else {
            result.back() += c;
        }
    }
    return result;
}

}  // namespace zorvik::test
