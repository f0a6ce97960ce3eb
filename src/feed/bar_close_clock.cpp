#include "feed/bar_close_clock.h"

#include <array>

namespace zorvik {
namespace {

constexpr UnixSeconds kDay = 24 * 60 * 60;
constexpr UnixSeconds kChinaOffset = 8 * 60 * 60;

constexpr UnixSeconds at(int hour, int minute) {
    return (hour * 60 + minute) * 60;
}
// The ends of the 30-minute bars, latest first, after midnight China Standard Time.
constexpr std::array<UnixSeconds, 8> kBarEnds = {at(15, 0),  at(14, 30), at(14, 0),  at(13, 30),
                                                 at(11, 30), at(11, 0),  at(10, 30), at(10, 0)};

// Floor division, so times before 1970 fall on the right day too.
UnixSeconds floorDiv(UnixSeconds a, UnixSeconds b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

UnixSeconds latestBarClose(UnixSeconds now) {
    const UnixSeconds barEnd = now - kCloseGraceSeconds;
    for (UnixSeconds day = floorDiv(barEnd + kChinaOffset, kDay);; --day) {
        const UnixSeconds weekday = ((day + 3) % 7 + 7) % 7;  // 0 = Monday
        if (weekday >= 5) continue;
        const UnixSeconds start = day * kDay - kChinaOffset;
        for (UnixSeconds end : kBarEnds)
            if (start + end <= barEnd) return start + end + kCloseGraceSeconds;
    }
}

}  // namespace zorvik
