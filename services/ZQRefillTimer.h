#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/ZQSaturating.h"

// A running refill of one powerup: after `interval` seconds from `startTime` the item
// gains one unit. Times are wall-clock seconds since the epoch, in 64 bits.
struct ZQRefillTimer {
    int64_t startTime = 0;
    int interval = 0;  // seconds
    unsigned itemId = 0;
    int limit = 0;  // the inventory count at which refilling stops

    // Stored start times are any 64-bit number: the arithmetic saturates.
    bool isDue(int64_t now) const { return zq::saturatingSub(now, startTime) >= interval; }
    // Seconds until due; 0 or less once due.
    int64_t secondsLeft(int64_t now) const {
        return zq::saturatingSub(zq::saturatingAdd(startTime, static_cast<int64_t>(interval)), now);
    }

    // The stored form "itemId:limit:interval:startTime".
    std::string toText() const;
    // Nothing when the text is not four integers in that form.
    static std::optional<ZQRefillTimer> fromText(const std::string& text);
};
