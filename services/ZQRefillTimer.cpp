/*
 * Converts a refill timer to and from its stored text: item 7, limit 5, interval 60 and start 1000
 * give "7:5:60:1000".
 */
#include "services/ZQRefillTimer.h"

#include "services/ZQStoreFields.h"

std::string ZQRefillTimer::toText() const {
    return std::to_string(itemId) + ':' + std::to_string(limit) + ':' + std::to_string(interval) + ':' +
           std::to_string(startTime);
}

std::optional<ZQRefillTimer> ZQRefillTimer::fromText(const std::string& text) {
    ZQRefillTimer timer;
    if (!readColonFields(text, timer.itemId, timer.limit, timer.interval, timer.startTime)) return std::nullopt;
    return timer;
}
