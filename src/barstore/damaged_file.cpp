#include "barstore/damaged_file.h"

#include <time.h>

#include <cstdio>
#include <system_error>

namespace zorvik {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

}  // namespace

std::filesystem::path damagedName(const std::filesystem::path& store, const DateTime& when) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    return withSuffix(store, stamp);
}

std::variant<std::filesystem::path, std::string> moveDamagedAside(const std::filesystem::path& store,
                                                                  const DateTime& when) {
    const std::filesystem::path base = damagedName(store, when);
    std::filesystem::path target = base;
    std::error_code error;
    // Two damaged files within one second (or a clock set back) must not
    // overwrite the first one moved aside.
    for (int copy = 2; std::filesystem::exists(target, error) || error; ++copy) {
        if (error) return "cannot look at " + target.string() + ": " + error.message();
        target = withSuffix(base, "-" + std::to_string(copy));
    }
    std::filesystem::rename(store, target, error);
    if (error) return "cannot move " + store.string() + " aside: " + error.message();
    // The log and its index describe pages of the damaged file only; left in
    // place they would be read into the new store.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(store, companion);
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, withSuffix(target, companion), error);
        if (error) return "cannot move " + from.string() + " aside: " + error.message();
    }
    return target;
}

DateTime localDateTimeNow() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace zorvik
