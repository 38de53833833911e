#pragma once

#include <climits>
#include <cmath>

// A float from game data as a whole number, truncated toward zero. Values beyond the int
// range give the nearest int and NaN gives 0, where a plain conversion would be undefined.
inline int zqTruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
