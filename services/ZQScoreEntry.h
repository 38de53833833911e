#pragma once

#include <algorithm>
#include <cstdint>

#include "common/ZQTruncateToInt.h"
#include "services/ZQScoreRecord.h"

// The scores of one world: distance, points and coins.
class ZQScoreEntry {
public:
    // Takes the running values as the checkpoint copies (made when missing).
    void storeCheckpointValues() {
        distance.snapshotRecord().current = distance.current;
        points.snapshotRecord().current = points.current;
        coins.snapshotRecord().current = coins.current;
    }

    // A reward of coins and points: the running values and the totals grow by them, and
    // the best values follow the running ones.
    void addRewards(int32_t coinAmount, int32_t pointAmount) {
        addReward(coins, coinAmount);
        addReward(points, pointAmount);
    }

    // Pays a price (from game data) out of the coin total: refused (false) when the total
    // is below it. The total drops by the price's whole part (never below 0), the running
    // coins by as much as they exceed the new total, and the checkpoint copy (made when
    // missing) takes the running coins.
    bool spendCoins(float price) {
        if (static_cast<float>(coins.total) < price) return false;
        coins.total = std::max(0, coins.total - zqTruncateToInt(price));
        coins.current = std::min(coins.current, coins.total);
        coins.snapshotRecord().current = coins.current;
        return true;
    }

    ZQScoreRecord<float> distance;
    ZQScoreRecord<int32_t> points;
    ZQScoreRecord<int32_t> coins;

private:
    // Counts stop at the ends of their range: a game's huge reward (or a long enough play)
    // must not wrap a player's coins round to a negative number.
    static int32_t saturatingAdd(int32_t value, int32_t amount) {
        const int64_t sum = static_cast<int64_t>(value) + amount;
        return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    static void addReward(ZQScoreRecord<int32_t>& record, int32_t amount) {
        record.current = saturatingAdd(record.current, amount);
        record.total = saturatingAdd(record.total, amount);
        record.best = std::max(record.best, record.current);
    }
};
