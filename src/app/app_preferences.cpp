/*
 * Keeps the window's preferences in a small key=value text file in the data folder.
 * readPreferences starts from the struct's defaults and overwrites only the keys it recognises,
 * with a later line of the same key winning. writePreferences writes all of its keys in one atomic
 * file write.
 */
#include "app/app_preferences.h"

#include <fstream>
#include <sstream>
#include <string>

#include "storage/atomic_file.h"

namespace zorvik {

std::filesystem::path preferencesPath(const std::filesystem::path& dataDir) {
    return dataDir / "zorvik.ini";
}

AppPreferences readPreferences(const std::filesystem::path& file) {
    AppPreferences preferences;
    std::ifstream in(file);
    // The security is gathered separately, with its symbol emptied first, so a file with code and
    // name but no symbol line fails the market-symbol check rather than pairing them with the
    // default symbol.
    CurrentSecurity security;
    security.symbol.clear();
    std::string line;
    while (std::getline(in, line)) {
        // Drops a trailing carriage return, so a file saved with CRLF line ends still matches keys
        // and values.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Splits at the first '=' only, so a value containing '=' keeps the rest intact; lines
        // without '=' are skipped.
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // Keys that default to on switch off only for "0", and keys that default to off switch on
        // only for "1"; a value like "yes" therefore gives true for autoRefresh and false for
        // magnet.
        if (key == "autoRefresh") preferences.autoRefresh = value != "0";
        if (key == "timeLinked") preferences.timeLinked = value == "1";
        if (key == "showQuotes") preferences.showQuotes = value != "0";
        if (key == "magnet") preferences.magnet = value == "1";
        if (key == "alertSound") preferences.alertSound = value == "1";
        if (key == "symbol") security.symbol = value;
        if (key == "code") security.code = value;
        if (key == "name") security.name = value;
    }
    // A security is taken only with a market symbol, which every download
    // puts in its URL; anything else leaves the default security.
    if (isMarketSymbol(security.symbol)) preferences.lastSecurity = security;
    return preferences;
}

void writePreferences(const std::filesystem::path& file, const AppPreferences& preferences) {
    std::ostringstream out;
    out << "autoRefresh=" << (preferences.autoRefresh ? 1 : 0) << '\n'
        << "timeLinked=" << (preferences.timeLinked ? 1 : 0) << '\n'
        << "showQuotes=" << (preferences.showQuotes ? 1 : 0) << '\n'
        << "magnet=" << (preferences.magnet ? 1 : 0) << '\n'
        << "alertSound=" << (preferences.alertSound ? 1 : 0) << '\n'
        << "symbol=" << preferences.lastSecurity.symbol << '\n'
        << "code=" << preferences.lastSecurity.code << '\n'
        << "name=" << preferences.lastSecurity.name << '\n';
    writeFileAtomically(file, out.str());
}

}  // namespace zorvik
