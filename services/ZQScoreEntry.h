#pragma once

#include <cstdint>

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

    ZQScoreRecord<float> distance;
    ZQScoreRecord<int32_t> points;
    ZQScoreRecord<int32_t> coins;
};
