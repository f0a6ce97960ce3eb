#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "barstore/bar_store.h"
#include "storage/atomic_file.h"
#include "support/file_bytes.h"

namespace zorvik {

/// The date of day number `day` after 2024-01-01 (day 0), at midnight.
inline DateTime dayDate(int day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{2024y / January / 1} + days{day}};
    return DateTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day()))};
}

/// Day bars of days [from, from + count) with prices that follow the day and
/// `base`, so two tables of one base agree on every day they share and
/// tables of different bases agree on none.
inline BarTable dayBars(int from, int count, double base = 10.0) {
    BarTable table;
    for (int day = from; day < from + count; ++day) {
        const double open = base + 0.25 * day;
        table.rows.push_back(Bar{dayDate(day), open, open + 1.5, open - 0.5, open + 0.75, 1000.0 + day});
    }
    return table;
}

/// `table` with one change made by `edit`.
inline BarTable edited(BarTable table, const std::function<void(BarTable&)>& edit) {
    edit(table);
    return table;
}

/// A table of two tables' rows, `older` first.
inline BarTable joined(BarTable older, const BarTable& newer) {
    older.rows.insert(older.rows.end(), newer.rows.begin(), newer.rows.end());
    return older;
}

/// A refresh time `n` seconds after a fixed instant.
inline std::chrono::sys_seconds refreshTime(int n) {
    return std::chrono::sys_seconds{std::chrono::seconds{1'765'432'100 + n}};
}

inline std::string cellText(const std::optional<double>& cell) {
    if (!cell) return "empty";
    return std::to_string(*cell) + " (bits " + std::to_string(std::bit_cast<std::uint64_t>(*cell)) + ")";
}

/// Expects two tables to hold the same rows with every cell equal bit for
/// bit, an empty cell only where the other is empty too.
inline void expectSameCells(const BarTable& actual, const BarTable& expected, const std::string& label) {
    ASSERT_EQ(actual.rows.size(), expected.rows.size()) << label;
    auto same = [](const std::optional<double>& a, const std::optional<double>& b) {
        return a.has_value() == b.has_value() &&
               (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
    };
    for (std::size_t i = 0; i < actual.rows.size(); ++i) {
        const Bar& a = actual.rows[i];
        const Bar& e = expected.rows[i];
        EXPECT_EQ(a.date, e.date) << label << " row " << i;
        const std::pair<const std::optional<double>*, const std::optional<double>*> cells[] = {
            {&a.open, &e.open},
            {&a.high, &e.high},
            {&a.low, &e.low},
            {&a.close, &e.close},
            {&a.volume, &e.volume}};
        for (std::size_t c = 0; c < std::size(cells); ++c) {
            EXPECT_TRUE(same(*cells[c].first, *cells[c].second))
                << label << " row " << i << " column " << c + 1 << ": " << cellText(*cells[c].first) << " vs "
                << cellText(*cells[c].second);
        }
    }
}

/// Opens a store that must open; a failure is reported and gives nothing.
inline std::unique_ptr<BarStore> openStore(const std::filesystem::path& path,
                                           const BarStoreOptions& options = {}) {
    StoreOpening opening = BarStore::open(path, options);
    if (!opening.store) ADD_FAILURE() << "cannot open " << path << ": " << opening.reason;
    return std::move(opening.store);
}

/// Exit codes of forked children that the tests give meaning to.
inline constexpr int kChildFailed = 1;
inline constexpr int kChildCannotDropPrivileges = 77;
inline constexpr int kChildThrew = 78;

/// Runs `body` in a forked child, which ends with its result as exit code,
/// and returns the wait status. The child touches none of the parent's
/// stores: it must open its own.
template <class Body>
int waitStatusOfChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = kChildThrew;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "cannot run a child process";
    return status;
}

/// Forks a child that runs `body(say)` until it is killed: `say(c)` hands
/// the byte c to the parent (false when it cannot), so the child can tell
/// where it is. Once the child has said `byte` `count` times, the parent
/// kills it with SIGKILL and reaps it. Returns every byte it said, those
/// still in the pipe after the kill too; nothing, with a test failure, when
/// the child ended by itself or no child could be had. The child touches
/// none of the parent's stores: it must open its own.
template <class Body>
std::optional<std::string> saidBeforeKill(Body body, char byte, int count) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const auto say = [&](char c) { return ::write(pipeEnds[1], &c, 1) == 1; };
        body(say);
        ::_exit(kChildFailed);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char c = 0;
    for (int seen = 0; pid > 0 && seen < count && ::read(pipeEnds[0], &c, 1) == 1;) {
        said += c;
        seen += c == byte;
    }
    if (pid > 0) ::kill(pid, SIGKILL);
    int status = 0;
    const bool reaped = pid > 0 && ::waitpid(pid, &status, 0) == pid;
    while (::read(pipeEnds[0], &c, 1) == 1) said += c;
    ::close(pipeEnds[0]);
    if (!reaped || !WIFSIGNALED(status)) {
        ADD_FAILURE() << "the writing child ended by itself, or none could be started";
        return std::nullopt;
    }
    return said;
}

}  // namespace zorvik
